/*
 * Gives the server status, web API, promo code and issue report records their field tables in the
 * REST namespace, and registers the same set of types. It also words issue reports and their
 * attachments as single lines of text. A record added to the header needs a table here and a place
 * in the registration.
 */
#include "shared/server_api/web_api_messages.h"

#include "base/composite_format.h"
#include "shared/server_api/message_tables.h"

namespace scorvex::api {

SCORVEX_MESSAGE(wire_namespace::Rest, ServerStatusResponse, ServerId, Version, GameDataVersion, GameDataHash, CodeHash,
                CodeCommitHash, CodeOrigin, BuildTime, Roles, Mode)
SCORVEX_MESSAGE(wire_namespace::Rest, WebApiResponse, Content)
SCORVEX_MESSAGE(wire_namespace::Rest, WebApiRequest, Method, Action, Parameters, Content, ContentType)
SCORVEX_MESSAGE(wire_namespace::Rest, PromoCodeResponse, PromoCode)
SCORVEX_MESSAGE(wire_namespace::Rest, PromoCodesResponse, Codes)
SCORVEX_MESSAGE(wire_namespace::Rest, ReportIssueResponse, IssueId)
SCORVEX_INFO_RECORD(wire_namespace::Rest, IssueReportAttachmentInfo, SCORVEX_FIELDS(Id, FileName, Size, MediaType))
SCORVEX_INFO_RECORD(wire_namespace::Rest, IssueReportInfo,
                    SCORVEX_FIELDS(Id, ReporterEmail, Type, Description, Attachments, CreationDate))
SCORVEX_MESSAGE(wire_namespace::Rest, IssueReportResponse, Issue)
SCORVEX_MESSAGE(wire_namespace::Rest, IssueReportsResponse, Issues, Total)

std::string IssueReportAttachmentInfo::ToString() const {
    return Format("{0}, name: {1}, size: {2}, media type: {3}", Id, FileName, Size, MediaType);
}

std::string IssueReportInfo::ToString() const {
    // Only file names go into a report's text, and an attachment without one leaves an empty place
    // between the commas.
    const auto fileName = [](const IssueReportAttachmentInfo& attachment) { return OrEmpty(attachment.FileName); };
    // The text comes from two formats, each counting its placeholders from 0. A null attachment
    // list gives an empty string instead of being dereferenced, while files a.png and b.txt give
    // "attachments: a.png, b.txt".
    return Format("{0}, reporter: {1}, type: {2}, ", Id, ReporterEmail, Type) +
           Format("attachments: {0}, created: {1}, {2}", Attachments ? Join(", ", *Attachments, fileName) : "",
                  CreationDate, Description);
}

void RegisterWebApiMessages(WireTypes& types) {
    types.Add<ServerStatusResponse, WebApiResponse, WebApiRequest, PromoCodeResponse, PromoCodesResponse,
              ReportIssueResponse, IssueReportAttachmentInfo, IssueReportInfo, IssueReportResponse,
              IssueReportsResponse>();
}

}  // namespace scorvex::api

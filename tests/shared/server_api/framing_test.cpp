/*
 * Exercises the path of an envelope between peers: numbering in the send and receive windows,
 * packing into compressed frames, and bundling frames into multipart bodies. The receive window
 * releases envelopes in number order, and the send window keeps them until they are acknowledged.
 * The framing tests set limits on inflated bytes and decoded values, and the multipart tests show
 * that reading stops at the first damaged part but keeps what came before. A RecordingLog captures
 * what the multipart reader reports, since it returns a shorter list instead of throwing.
 */
#include <gmock/gmock.h>

#include "base/gzip.h"
#include "base/wire.h"
#include "shared/server_api/envelope_framing.h"
#include "shared/server_api/message_windows.h"
#include "shared/server_api/multipart_content.h"
#include "tests/support/base/recording_log.h"

namespace scorvex::api {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

MessageEnvelope Numbered(std::int32_t number) { return {.Number = number, .Type = MessageType::Event}; }

std::string AsString(const Bytes& bytes) { return std::string(ByteView(bytes).AsText()); }

// The window accepts the 100 numbers after the last one released. At the start that is 1 to 100,
// so 0 and 101 are refused, as are the extremes of the integer range.
TEST(ReceiveWindow, ReleasesInOrderAndRefusesRepeatsAndTheFarFuture) {
    MessageInQueue window;
    for (const auto number : {0, 101, INT32_MIN, INT32_MAX}) EXPECT_FALSE(window.TrySet(number, Numbered(number)));
    // Filled from the back with 1 left out, so 99 envelopes are held and none can be released yet.
    for (int number = 100; number > 1; --number) ASSERT_TRUE(window.TrySet(number, Numbered(number)));
    EXPECT_FALSE(window.TryDequeue());

    window.TrySet(1, Numbered(1));
    for (int number = 1; number <= 100; ++number) ASSERT_EQ(window.TryDequeue().value().Number, number);
    EXPECT_FALSE(window.TryDequeue());
    // 100 has already been released, so it counts as a repeat.
    EXPECT_FALSE(window.TrySet(100, Numbered(100)));
    // The head is now 100, which makes 200 the furthest number accepted.
    EXPECT_TRUE(window.TrySet(200, Numbered(200)));
    EXPECT_EQ(window.ToString(), "count: 1, head: 100");
    // A repeat of an envelope held beyond a gap replaces it, and counts as one more stored.
    EXPECT_TRUE(window.TrySet(200, Numbered(200)));
    EXPECT_EQ(window.ToString(), "count: 2, head: 100");

    // Reset restarts the numbering: 1 is accepted again although the head had reached 100.
    window.Reset();
    for (int number = 1; number < 100; ++number) window.TrySet(number, Numbered(number));
    while (window.TryDequeue()) continue;
    EXPECT_EQ(window.LastMessageNumber(), 99);
}

// Arranges for the stored envelopes to pass the end of the buffer and then outgrow it, so growth
// has to keep their order.
TEST(SendWindow, GrowsAcrossTheWrapAndClampsAcknowledgementsWithinItsLength) {
    MessageOutQueue window;
    for (int number = 1; number <= 70; ++number) window.Enqueue(Numbered(number));
    // Drops 1 to 60 and leaves ten envelopes. The next 90 bring the count to 100, numbered 61 to
    // 160. The "first" in the text is the last number dropped, not the oldest one held.
    window.PushHead(60);
    for (int number = 71; number <= 160; ++number) window.Enqueue(Numbered(number));
    EXPECT_EQ(window.ToString(), "count: 100, first: 60, last: 160, capacity: 150");
    for (int number = 61; number <= 160; ++number) ASSERT_EQ(Dereference(window.TryGet(number)).Number, number);
    EXPECT_FALSE(window.TryGet(60) || window.TryGet(161));

    // PushHead may not move backwards, while Acknowledge ignores a number that lies behind the
    // head.
    EXPECT_THROW(window.PushHead(59), ArgumentOutOfRangeException);
    window.Acknowledge(-5);
    EXPECT_EQ(window.Count(), 100);
    // The bound is the head plus the capacity: 60 + 150 = 210 is the first number refused, and the
    // refusal must leave the count alone.
    for (const auto tooFar : {210, INT32_MAX}) {
        EXPECT_THROW(window.Acknowledge(tooFar), ArgumentOutOfRangeException) << tooFar;
    }
    EXPECT_EQ(window.Count(), 100);
    // 209 is within the bound but beyond the last envelope sent, so it is clamped to 160 and
    // empties the window. The next number, 161, therefore still follows on.
    window.Acknowledge(209);
    window.Enqueue(Numbered(161));
    EXPECT_EQ(window.ToString(), "count: 1, first: 160, last: 161, capacity: 150");
}

TEST(EnvelopeFraming, RefusesWhatInflatesTooFar) {
    // The content alone is as long as the limit, so the rest of the envelope takes it over. A run
    // of one letter compresses well, so the frame itself stays small.
    const auto frame = EncodeEnvelope({.Content = std::string(MaxEnvelopeSize, 'x')});
    EXPECT_THROW(DecodeEnvelope(frame), InvalidDataException);

    RecordingLog log;
    MultipartContent writer(log);
    // Three envelopes of 12 MiB inflate to 36 MiB together. The reader returns two, so the limit
    // applies to the whole body and not just to single envelopes.
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.TryWriteMessage({.Content = std::string(12 << 20, 'x')}));
    writer.EndWriteMessages();
    EXPECT_EQ(MultipartContent(writer.Body(), writer.ContentType(), log).ReadMessages().size(), 2u);
}

/// A peer sent a 15.6 KB frame whose envelope held 16 million nils.
TEST(EnvelopeFraming, RefusesWhatWouldMakeTooManyValues) {
    // The explicit length is needed because the literal contains zero bytes; without it the string
    // would end after the first byte.
    std::string nils("\xdd\x00\xf4\x24\x00", 5);  // a list of 16,000,000
    nils.resize(nils.size() + 16'000'000, '\xc0');
    const auto frame = GzipCompress(nils);
    EXPECT_LT(frame.size(), 20'000u);
    // The message is examined as well as the type, to show that the count of values caused the
    // refusal and not the inflated size.
    try {
        DecodeEnvelope(frame);
        ADD_FAILURE() << "It was read.";
    } catch (const InvalidDataException& failure) {
        EXPECT_THAT(failure.what(), HasSubstr("too many values"));
    }
    // A list of 100,000 must still pass, so the limit does not get in the way of large but
    // ordinary content.
    EXPECT_EQ(DecodeEnvelope(EncodeEnvelope({.Content = ValueList(100'000)}))->Content.Get<ValueList>().size(),
              100'000u);
}

/// A reader's budget refuses a frame that would cost more than is left, and takes off what each one costs, across
/// the parts of a poll too.
TEST(EnvelopeFraming, SpendsABudgetOfBytesAndValues) {
    const auto frame = EncodeEnvelope({.Content = ValueList(1000)});
    // Each decode costs more than 1000 values. From 2500 the first leaves under 1500 and the
    // second under 500, so the third cannot be paid for.
    DecodeBudget budget{.Bytes = 1 << 20, .Values = 2500};
    ASSERT_TRUE(DecodeEnvelope(frame, &budget));
    EXPECT_LT(budget.Values, 1500u);
    EXPECT_LT(budget.Bytes, (1u << 20) - 1000);
    ASSERT_TRUE(DecodeEnvelope(frame, &budget));
    EXPECT_THROW(DecodeEnvelope(frame, &budget), InvalidDataException);
    // A thousand list elements take at least a byte each, which is more than 500. The JSON reader
    // has to respect the same budget.
    DecodeBudget narrow{.Bytes = 500};
    EXPECT_THROW(DecodeEnvelope(frame, &narrow), InvalidDataException);
    EXPECT_THROW(DecodeJsonEnvelope(ToJson(MessageEnvelope{.Content = ValueList(1000)}), &narrow),
                 InvalidDataException);

    RecordingLog log;
    MultipartContent writer(log);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(writer.TryWriteFrame(frame));
    writer.EndWriteMessages();
    DecodeBudget forPoll{.Values = 2500};
    // The third frame exceeds what is left of the budget. ReadMessages does not throw for it but
    // returns the two already read.
    EXPECT_EQ(MultipartContent(writer.Body(), writer.ContentType(), log).ReadMessages(&forPoll).size(), 2u);
    EXPECT_LT(forPoll.Values, 500u);
}

/// What the format does not allow is refused, even where it could be made sense of.
TEST(EnvelopeFraming, RefusesLenientForms) {
    // Builds the envelope as a raw map, since a MessageEnvelope could not hold a number or type of
    // the wrong kind.
    const auto envelope = [](Value number, Value type) {
        return ValueMap{{"_type", std::string(MessageEnvelope::Table().FullName()) + ", Vantrel.Scorvex"},
                        {"n", std::move(number)},
                        {"tp", std::move(type)}};
    };
    const auto frame = [](const Value& value) { return GzipCompress(ToMessagePack(value)); };
    EXPECT_EQ(DecodeEnvelope(frame(envelope(2, 2)))->Number, 2);
    // A fraction, a whole number written as a float, a number in text, and an enumeration given by
    // name. Converting 2.0 to 2 would lose nothing, yet it is refused too.
    for (const auto& bad : {envelope(1.5, 2), envelope(2.0, 2), envelope("2", 2), envelope(2, "Event")}) {
        EXPECT_THROW(DecodeEnvelope(frame(bad)), InvalidDataException) << ToJson(bad);
    }
    auto trailed = frame(envelope(2, 2));
    // One byte after the end of the compressed data is enough to refuse the frame.
    trailed.push_back('\n');
    EXPECT_THROW(DecodeEnvelope(trailed), InvalidDataException);

    // In JSON, which only the server sends, an enumeration may be its member's name.
    EXPECT_EQ(DecodeJsonEnvelope(ToJson(envelope(3, "Event")))->Type, MessageType::Event);
    EXPECT_THROW(DecodeJsonEnvelope(ToJson(envelope(1.5, 2))), InvalidDataException);
}

TEST(Multipart, WritesTheFormatThatTheServerReads) {
    MultipartContent writer(NullLog());
    // The boundary is taken from the writer's own content type, without its quotes, because the
    // expected body must use the same one.
    const auto boundary = Trim(writer.ContentTypeParam("boundary"), "\"");
    std::string expected;
    for (const int number : {1, 2}) {
        writer.TryWriteMessage(Numbered(number));
        expected += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"message\"\r\n" +
                    "Content-Type: application/x-msgpack\r\n\r\n" + AsString(EncodeEnvelope(Numbered(number))) + "\r\n";
    }
    // Pseudo-random bytes hardly compress, so a message as large as the whole body limit cannot
    // fit. Repeated bytes would shrink and be accepted. The fixed seed makes the run repeatable.
    Bytes noise(MultipartContent::MaxBodySize);
    std::ranges::generate(noise, [x = 1u]() mutable { return (x = x * 1664525 + 1013904223) >> 24; });
    EXPECT_FALSE(writer.TryWriteMessage({.Content = noise}));
    writer.EndWriteMessages();
    // The refused message must leave no trace: the body is still the two parts plus the closing
    // boundary.
    EXPECT_EQ(AsString(writer.Body()), expected + "\r\n--" + boundary + "--\r\n\r\n");
    RecordingLog log;
    EXPECT_EQ(MultipartContent(writer.Body(), writer.ContentType(), log).ReadMessages().size(), 2u);
    EXPECT_TRUE(log.Lines.empty());

    MultipartContent empty(NullLog());
    // With no messages written, not even a closing boundary is added, so the body stays empty.
    empty.EndWriteMessages();
    EXPECT_TRUE(empty.Body().empty());
    EXPECT_EQ(empty.ContentTypeFor(7, "a b"), "application/octet-stream;lastMessageNumber=7;connectionId=a%20b");
}

TEST(Multipart, KeepsWhatPrecedesTheDamage) {
    const auto partOf = [](const Bytes& frame) { return "--abc\r\nA: b\r\n\r\n" + AsString(frame) + "\r\n"; };
    const auto part = partOf(EncodeEnvelope(Numbered(1)));
    // Mixed case, a quoted boundary and a parameter after it must not keep the reader from finding
    // the boundary.
    const std::string type = "Multipart/Mixed; boundary=\"abc\";charset=utf-8";
    const struct {
        Text Type;
        std::string Body;
        std::size_t Count;
        std::string Complaint;
    } cases[] = {
        {type, "preamble" + part + "--abc--", 0, "Invalid or in-complete content"},
        {type, part + part, 1, "Invalid or in-complete content"},
        {type, part + "--abc\r\n\r\n--abc--", 1, "Invalid or in-complete content"},
        {type, part + partOf(GzipCompress("\xC0")) + "--abc--", 1, "Null message is received"},
        {type, part + partOf({1, 2, 3}) + part + "--abc--", 1, "Failed to read incoming message"},
        {"multipart/mixed", part, 0, "Content boundary for 'multipart/mixed' is not set."},
        {{}, part, 0, "Content type '<null>' of push response is invalid."},
    };
    for (const auto& example : cases) {
        RecordingLog log;
        EXPECT_EQ(MultipartContent(ByteView(example.Body).ToBytes(), example.Type, log).ReadMessages().size(),
                  example.Count);
        // ElementsAre with a single matcher also requires that exactly one line was logged.
        EXPECT_THAT(log.Lines, ElementsAre(testing::Field(&RecordingLog::Line::Message, HasSubstr(example.Complaint))));
    }
}

}  // namespace
}  // namespace scorvex::api

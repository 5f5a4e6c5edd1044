// The XML notation of game data:
//
//     <Object Id="RangedAttack"><Cooldown>2</Cooldown><Tags><Array><Value>a</Value><Value/></Array></Tags></Object>
//
// The attributes and child elements of an <Object> are its members. A member, like a <Value>, holds text or one
// <Object> or <Array>. An empty member is the empty text (null with xsi:nil="true"); an empty <Value> is null.

#include <algorithm>
#include <charconv>
#include <climits>
#include <exception>
#include <optional>
#include <vector>

#include <libxml/parser.h>
#include <libxml/parserInternals.h>

#include "base/text.h"
#include "shared/data/format/syntax_readers.h"
#include "shared/data/format/text_decoding.h"

namespace scorvex {
namespace {

constexpr std::string_view ObjectElementName = "Object";
constexpr std::string_view ArrayElementName = "Array";
constexpr std::string_view ValueElementName = "Value";
constexpr std::string_view XmlSchemaInstanceUrl = "http://www.w3.org/2001/XMLSchema-instance";
constexpr std::string_view NullEntityTrue = "true";
constexpr std::string_view XmlBlanks = " \t\r\n";

std::string_view View(const xmlChar* text) { return text ? reinterpret_cast<const char*>(text) : ""; }

std::string_view View(const xmlChar* begin, const xmlChar* end) {
    return {reinterpret_cast<const char*>(begin), reinterpret_cast<const char*>(end)};
}

std::string QualifiedName(const xmlChar* prefix, const xmlChar* localName) {
    return prefix ? fmt::format("{}:{}", View(prefix), View(localName)) : std::string(View(localName));
}

/// The code of an escape "_x", `digits` hexadecimal digits, "_" at the front of `name`.
std::optional<std::uint32_t> EscapedCode(std::string_view name, std::size_t digits) {
    if (!name.starts_with("_x") || name.size() < digits + 3 || name[digits + 2] != '_') return std::nullopt;
    std::uint32_t code = 0;
    const char* const end = name.data() + 2 + digits;
    if (std::from_chars(name.data() + 2, end, code, 16).ptr != end) return std::nullopt;
    return code;
}

std::string DecodeName(std::string_view name) {
    std::string decoded;
    char16_t pending = 0;
    while (!name.empty()) {
        if (const auto unit = EscapedCode(name, 4)) {
            text_decoding::AppendUnit(decoded, static_cast<char16_t>(*unit), pending);
            name.remove_prefix(7);
            continue;
        }
        text_decoding::Flush(decoded, pending);
        if (const auto codePoint = EscapedCode(name, 8)) {
            AppendUtf8(decoded, *codePoint);
            name.remove_prefix(11);
        } else {
            decoded += name.front();
            name.remove_prefix(1);
        }
    }
    text_decoding::Flush(decoded, pending);
    return decoded;
}

/// One attribute as the parser reports it.
struct Attribute {
    const xmlChar* LocalName;
    const xmlChar* Prefix;
    const xmlChar* Namespace;
    std::string_view RawText;

    /// With entity substitution off, the parser leaves every ampersand as a character reference.
    std::string Text() const {
        std::string text(RawText);
        for (auto at = text.find("&#38;"); at != std::string::npos; at = text.find("&#38;", at + 1)) {
            text.erase(at + 1, 4);
        }
        return text;
    }

    bool MarksNull() const {
        return View(Namespace) == XmlSchemaInstanceUrl && View(LocalName) == "nil" && RawText == NullEntityTrue;
    }
};

/// Parses the whole text at once and replays its tokens. A failure is kept until the tokens before it are used up.
/// The parser is given no way to look up an entity or a DTD, so it expands nothing and opens nothing.
class XmlFormattingReader final : public Reader {
public:
    XmlFormattingReader(std::string_view bytes, TextEncoding encoding) {
        text_ = text_decoding::DecodeDocument(bytes, encoding, decoded_);
        Parse();
        offset_ = 0;
    }

    std::int32_t LineNumber() const override {
        return static_cast<std::int32_t>(1 + std::ranges::count(text_.substr(0, offset_), '\n'));
    }

    std::int32_t ColumnNumber() const override {
        const auto before = text_.substr(0, offset_);
        return static_cast<std::int32_t>(1 + Utf16Length(before.substr(before.rfind('\n') + 1)));
    }

private:
    enum class State { Initial, Array, Object, Member, Value };

    struct Element {
        State Kind;
        bool IsNullWhenEmpty = false;
        bool HasChild = false;
        std::optional<std::string> Text = std::nullopt;
    };

    struct StoredToken {
        ReaderToken Token;
        std::size_t Offset;
        std::string Text;
    };

    void ReadToken(ReaderNode& node) override {
        if (next_ == tokens_.size()) {
            if (failure_) std::rethrow_exception(failure_);
            node = {ReaderToken::EndOfStream, {}};
            return;
        }
        const auto& token = tokens_[next_++];
        offset_ = token.Offset;
        node = {token.Token, {}};
        if (token.Token == ReaderToken::Member || token.Token == ReaderToken::Value) {
            node.Box = std::string_view(token.Text);
        }
    }

    void Parse() {
        if (text_.empty()) return Fail(ReaderException("The XML document is empty.", *this));
        if (text_.size() > INT_MAX) return Fail(ReaderException("The XML document is too large.", *this));

        xmlInitParser();
        const auto release = [](xmlParserCtxt* parser) {
            xmlFreeDoc(parser->myDoc);  // holds the declarations of a DOCTYPE, if there was one
            xmlFreeParserCtxt(parser);
        };
        const std::unique_ptr<xmlParserCtxt, decltype(release)> parser(
            xmlCreateMemoryParserCtxt(text_.data(), static_cast<int>(text_.size())), release);
        if (!parser) throw std::bad_alloc();
        parser_ = parser.get();
        // The text is UTF-8 by now whatever it declares, and the limit on nesting is ours.
        xmlCtxtUseOptions(parser_, XML_PARSE_NONET | XML_PARSE_IGNORE_ENC | XML_PARSE_HUGE);
        *parser_->sax = Handlers();
        parser_->userData = this;
        if (xmlParseDocument(parser_) != 0) Fail(ReaderException("The XML document is not well-formed.", *this));
        parser_ = nullptr;
    }

    /// Runs a handler for the parser, through which no exception may pass.
    template <auto Handler, class... Arguments>
    static void Call(void* context, Arguments... arguments) {
        auto& self = *static_cast<XmlFormattingReader*>(context);
        if (self.failure_) return;
        try {
            (self.*Handler)(arguments...);
        } catch (...) {
            self.failure_ = std::current_exception();
            self.parser_->disableSAX = 1;
            self.parser_->instate = XML_PARSER_EOF;
        }
    }

    static xmlSAXHandler Handlers() {
        using Self = XmlFormattingReader;
        xmlSAXHandler handlers{};
        handlers.initialized = XML_SAX2_MAGIC;
        handlers.startElementNs = Call<&Self::OnStartElement>;
        handlers.endElementNs = Call<&Self::OnEndElement>;
        handlers.characters = Call<&Self::OnCharacters>;
        handlers.ignorableWhitespace = handlers.characters;
        handlers.cdataBlock = Call<&Self::OnCharacterData>;
        handlers.comment = Call<&Self::OnComment>;
        handlers.processingInstruction = Call<&Self::OnProcessingInstruction>;
        handlers.reference = Call<&Self::OnEntityReference>;
        handlers.serror = Call<&Self::OnError>;
        return handlers;
    }

    void OnStartElement(const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int namespaceCount,
                        const xmlChar** namespaces, int attributeCount, int defaultedCount, const xmlChar** fields) {
        EndTextRun();
        StandOnTag();
        if (elements_.size() > 2 * MaxDepth + 2) throw ReaderException::NestedTooDeeply(*this);

        std::vector<Attribute> attributes;
        for (int i = 0; i < attributeCount - defaultedCount; ++i, fields += 5) {
            attributes.push_back({fields[0], fields[1], fields[2], View(fields[3], fields[4])});
        }
        const auto name = QualifiedName(prefix, localName);
        auto& parent = elements_.back();
        if (parent.Kind == State::Object) {
            Emit(ReaderToken::Member, DecodeName(name));
            elements_.push_back({State::Member, std::ranges::any_of(attributes, &Attribute::MarksNull)});
            return;
        }

        // A second value in a member would be read as the name of the next member.
        if (HoldsOneValue(parent) && (parent.HasChild || parent.Text)) Refuse("Element", name);
        parent.HasChild = true;
        if (name == ValueElementName && !HoldsOneValue(parent)) {
            elements_.push_back({State::Value, true});
        } else if (name == ArrayElementName) {
            Emit(ReaderToken::BeginArray);
            elements_.push_back({State::Array});
        } else if (name == ObjectElementName) {
            Emit(ReaderToken::BeginObject);
            elements_.push_back({State::Object});
            // The parser hands namespace declarations over apart from the attributes, so a default one's place
            // among them is lost: it comes first.
            for (int i = 0; i < namespaceCount; ++i, namespaces += 2) {
                if (!namespaces[0]) EmitAttribute("xmlns", std::string(View(namespaces[1])));
            }
            for (const auto& attribute : attributes) {
                if (View(attribute.Prefix) == "xsi") continue;
                EmitAttribute(QualifiedName(attribute.Prefix, attribute.LocalName), attribute.Text());
            }
        } else {
            Refuse("Element", name);
        }
    }

    void OnEndElement(const xmlChar*, const xmlChar*, const xmlChar*) {
        EndTextRun();
        auto element = std::move(elements_.back());
        elements_.pop_back();
        if (!HoldsOneValue(element)) {
            StandOnTag();
            Emit(element.Kind == State::Array ? ReaderToken::EndOfArray : ReaderToken::EndOfObject);
        } else if (element.Text) {
            Emit(ReaderToken::Value, std::move(*element.Text));
        } else if (!element.HasChild) {
            Emit(element.IsNullWhenEmpty ? ReaderToken::Null : ReaderToken::Value);
        }
        markupEnd_ = ParserOffset();
    }

    void OnCharacters(const xmlChar* text, int length) { textRun_ += View(text, text + length); }

    void OnCharacterData(const xmlChar* text, int length) {
        EndTextRun();
        AddText("CDATA", View(text, text + length));
    }

    void OnComment(const xmlChar*) {
        EndTextRun();
        markupEnd_ = ParserOffset();
    }

    void OnProcessingInstruction(const xmlChar* target, const xmlChar*) {
        StandOnTag();
        Refuse("ProcessingInstruction", View(target));
    }

    void OnEntityReference(const xmlChar* name) { Refuse("EntityReference", View(name)); }

    void OnError(xmlError* error) {
        if (error->level < XML_ERR_ERROR || error->code == XML_WAR_NS_URI) return;
        const std::string_view message = error->message ? error->message : "";
        throw ReaderException(std::string(message.substr(0, message.find('\n'))), error->line, error->int2);
    }

    static bool HoldsOneValue(const Element& element) {
        return element.Kind == State::Member || element.Kind == State::Value;
    }

    /// The parser hands over plain text in pieces; only a whole run can be told from indentation.
    void EndTextRun() {
        if (textRun_.find_first_not_of(XmlBlanks) != std::string::npos) AddText("Text", textRun_);
        textRun_.clear();
    }

    void AddText(std::string_view nodeKind, std::string_view text) {
        auto& element = elements_.back();
        if (!element.Text) offset_ = markupEnd_;
        if (!HoldsOneValue(element) || element.HasChild) Refuse(nodeKind, "");
        if (!element.Text) element.Text.emplace();
        *element.Text += text;
    }

    std::size_t ParserOffset() const {
        return std::min(static_cast<std::size_t>(xmlByteConsumed(parser_)), text_.size());
    }

    /// Places what comes next at the name of the tag that the parser has just read.
    void StandOnTag() {
        const auto end = ParserOffset();
        offset_ = text_.substr(0, end).rfind('<') + 1;
        markupEnd_ = end + 1;
    }

    void Emit(ReaderToken token, std::string text = {}) { tokens_.push_back({token, offset_, std::move(text)}); }

    void EmitAttribute(std::string name, std::string text) {
        Emit(ReaderToken::Member, std::move(name));
        Emit(ReaderToken::Value, std::move(text));
    }

    [[noreturn]] void Refuse(std::string_view nodeKind, std::string_view name) const {
        throw ReaderException::UnknownNotation(*this, fmt::format("{}[{}]", nodeKind, name));
    }

    void Fail(const ReaderException& failure) {
        if (!failure_) failure_ = std::make_exception_ptr(failure);
    }

    std::string decoded_;
    std::string_view text_;
    std::vector<StoredToken> tokens_;
    std::size_t next_ = 0;
    std::size_t offset_ = 0;
    std::exception_ptr failure_;

    // While parsing.
    xmlParserCtxt* parser_ = nullptr;
    std::vector<Element> elements_{{State::Initial}};
    std::string textRun_;
    std::size_t markupEnd_ = 0;
};

}  // namespace

std::unique_ptr<Reader> OpenXmlReader(std::string_view bytes, TextEncoding encoding) {
    return std::make_unique<XmlFormattingReader>(bytes, encoding);
}

}  // namespace scorvex

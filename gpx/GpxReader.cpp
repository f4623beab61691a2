#include "gpx/GpxReader.h"

#include "gpx/ParserReason.h"
#include "gpx/SingleByteEncodings.h"

#include <expat.h>

#include <algorithm>
#include <array>
#include <cstring>

namespace kerbo::gpx {
namespace {

// Expat joins a namespace and a local name with this character; it can occur
// in neither, for XML allows no control characters.
constexpr char kNamespaceSeparator = '\x01';

// What an element is, as far as the points are concerned. Points lie at most
// four levels deep (gpx, trk, trkseg, trkpt); deeper elements are Other.
enum class Level : unsigned char { Other, Gpx, Route, Track, Segment };
constexpr std::size_t kKeptLevels = 5;

struct Name {
    std::string_view space; // empty: none
    std::string_view local;
};

Name Split(const XML_Char* name)
{
    const std::string_view whole(name);
    const std::size_t separator = whole.find(kNamespaceSeparator);
    if (separator == std::string_view::npos)
        return {{}, whole};
    return {whole.substr(0, separator), whole.substr(separator + 1)};
}

// GPX 1.0 and 1.1 (and any later version of the same family), or none at all
// as some old tools write.
bool IsGpxNamespace(std::string_view space)
{
    return space.empty() || space.starts_with("http://www.topografix.com/GPX/");
}

bool IsXmlSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Over pointers rather than find_first_not_of, which looks each byte up in
// the set: this runs for both values of every point.
std::string_view TrimXmlSpace(const char* value)
{
    while (IsXmlSpace(*value))
        ++value;
    const char* end = value + std::strlen(value);
    while (end != value && IsXmlSpace(end[-1]))
        --end;
    return {value, static_cast<std::size_t>(end - value)};
}

} // namespace

struct GpxReader::State {
    XML_Parser parser = nullptr;
    ParsedPoints& parsed;
    std::size_t depth = 0;
    std::array<Level, kKeptLevels> levels{};
    std::string gpxPrefix; // the root element's namespace and the separator; its children must share it
    // Our own reason to stop, where the parser itself found nothing wrong.
    std::string refusal;
    std::uint64_t refusalLine = 0;
    std::string unknownEncoding; // the name of an encoding the file declares and the reader cannot read
    std::uint64_t fed = 0;       // bytes given to the parser
    std::uint64_t done = 0;      // of them, those before the unfinished token
    std::string tokenStart;      // the first characters of a long unfinished token, and its line
    std::uint64_t tokenAt = 0, tokenLine = 0;
    std::string head;           // the first bytes, until there are enough to tell the encoding
    std::size_t headRoomAt = 0; // where Room's bytes start in it
    bool headGiven = false;     // they went to the parser

    explicit State(ParsedPoints& p) : parsed(p) {}

    std::uint64_t Line() const { return XML_GetCurrentLineNumber(parser); }

    // Where the parse stands after a block. An Expat with reparse deferral
    // may put a block off, and then knows no position: the unfinished part
    // starts where it started.
    void Parsed()
    {
        const XML_Index index = XML_GetCurrentByteIndex(parser);
        if (index < 0)
            return;
        done = static_cast<std::uint64_t>(index);
        if (fed - done < GpxReader::kMostToken / 4 || (tokenAt == done && !tokenStart.empty()))
            return;
        // A long token: what it is, from its first characters (of UTF-16
        // too), while the parser can still show them.
        tokenAt = done;
        tokenLine = Line();
        tokenStart.clear();
        int offset = 0, size = 0;
        if (const char* context = XML_GetInputContext(parser, &offset, &size)) {
            for (int i = offset; i < size && tokenStart.size() < 9; ++i)
                if (context[i] != '\0')
                    tokenStart += context[i];
        }
    }

    void Refuse(std::string reason)
    {
        if (!refusal.empty())
            return;
        refusal = std::move(reason);
        refusalLine = Line();
        XML_StopParser(parser, XML_FALSE);
    }

    void Keep(PointKind kind, const XML_Char** attributes)
    {
        detail::StoredPoint point{kind, Line(), false, false, 0, 0, 0, 0};
        for (const XML_Char** a = attributes; *a != nullptr; a += 2) {
            // Attributes without a prefix have no namespace: their names
            // stand as they are. Compared byte by byte, for this runs for
            // every attribute of every point.
            const XML_Char* const n = a[0];
            const bool lat = n[0] == 'l' && n[1] == 'a' && n[2] == 't' && n[3] == '\0';
            if (!lat && !(n[0] == 'l' && n[1] == 'o' && n[2] == 'n' && n[3] == '\0'))
                continue;
            const std::string_view value = TrimXmlSpace(a[1]);
            (lat ? point.hasLat : point.hasLon) = true;
            (lat ? point.latAt : point.lonAt) = parsed.values.size();
            (lat ? point.latSize : point.lonSize) = value.size();
            parsed.values.append(value);
        }
        parsed.stored.push_back(point);
    }

    // The local name of `element` when it is in the root's namespace, else nullptr.
    const XML_Char* LocalInGpx(const XML_Char* element) const
    {
        if (gpxPrefix.empty())
            return std::strchr(element, kNamespaceSeparator) == nullptr ? element : nullptr;
        return std::strncmp(element, gpxPrefix.data(), gpxPrefix.size()) == 0 ? element + gpxPrefix.size()
                                                                              : nullptr;
    }

    void Start(const XML_Char* element, const XML_Char** attributes)
    {
        ++depth;
        if (depth > GpxReader::kMostDepth) {
            Refuse("Elemente tiefer als " + std::to_string(GpxReader::kMostDepth) + " Ebenen verschachtelt");
            return;
        }
        if (depth == 1) {
            const Name name = Split(element);
            if (name.local != "gpx") {
                Refuse("das Wurzelelement ist „" + std::string(name.local) + "“, nicht „gpx“");
                return;
            }
            if (!IsGpxNamespace(name.space)) {
                Refuse("das Wurzelelement „gpx“ gehört zum Namensraum „" + std::string(name.space) +
                       "“, nicht zu dem von GPX");
                return;
            }
            if (!name.space.empty())
                gpxPrefix = std::string(name.space) + kNamespaceSeparator;
            levels[1] = Level::Gpx;
            return;
        }
        // Most elements lie inside a point (its name, elevation, time,
        // extensions) or deeper than any point: they are passed over
        // without looking at their names.
        if (depth >= kKeptLevels)
            return;
        Level level = Level::Other;
        const Level parent = levels[depth - 1];
        const XML_Char* local = parent == Level::Other ? nullptr : LocalInGpx(element);
        if (local != nullptr) {
            const auto is = [&](const char* name) { return std::strcmp(local, name) == 0; };
            switch (parent) {
            case Level::Gpx:
                if (is("rte"))
                    level = Level::Route;
                else if (is("trk"))
                    level = Level::Track;
                else if (is("wpt"))
                    Keep(PointKind::Waypoint, attributes);
                break;
            case Level::Route:
                if (is("rtept"))
                    Keep(PointKind::Route, attributes);
                break;
            case Level::Track:
                if (is("trkseg"))
                    level = Level::Segment;
                break;
            case Level::Segment:
                if (is("trkpt"))
                    Keep(PointKind::Track, attributes);
                break;
            case Level::Other:
                break;
            }
        }
        levels[depth] = level;
    }

    static void OnStart(void* data, const XML_Char* element, const XML_Char** attributes)
    {
        static_cast<State*>(data)->Start(element, attributes);
    }

    static void OnEnd(void* data, const XML_Char*) { --static_cast<State*>(data)->depth; }

    // Entities are how a file makes itself larger than it is, or reaches
    // beyond itself; GPX needs none.
    static void OnEntityDeclaration(void* data, const XML_Char* name, int, const XML_Char*, int,
                                    const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*)
    {
        static_cast<State*>(data)->Refuse("die DTD deklariert die Entity „" + std::string(name) + "“");
    }

    // A default would give a point a value its file does not hold.
    static void OnAttributeList(void* data, const XML_Char* element, const XML_Char* attribute,
                                const XML_Char*, const XML_Char* value, int)
    {
        if (value != nullptr)
            static_cast<State*>(data)->Refuse("die DTD gibt dem Attribut „" + std::string(attribute) +
                                              "“ von „" + std::string(element) + "“ einen Vorgabewert");
    }

    static int OnUnknownEncoding(void* data, const XML_Char* name, XML_Encoding* info)
    {
        if (SingleByteMap(name, info->map)) {
            info->data = nullptr;
            info->convert = nullptr;
            info->release = nullptr;
            return XML_STATUS_OK;
        }
        static_cast<State*>(data)->unknownEncoding = name;
        return XML_STATUS_ERROR;
    }

    static void OnDoctype(void* data, const XML_Char*, const XML_Char* systemId, const XML_Char*, int)
    {
        if (systemId != nullptr)
            static_cast<State*>(data)->Refuse("externe DTD „" + std::string(systemId) + "“");
    }

    static void OnSkippedEntity(void* data, const XML_Char* name, int)
    {
        static_cast<State*>(data)->Refuse("Entity „" + std::string(name) + "“ ist nicht deklariert");
    }
};

GpxReader::GpxReader() : state_(std::make_unique<State>(parsed_))
{
    XML_Parser parser = XML_ParserCreateNS(nullptr, kNamespaceSeparator);
    if (parser == nullptr)
        throw std::bad_alloc();
    state_->parser = parser;
    XML_SetUserData(parser, state_.get());
    XML_SetElementHandler(parser, &State::OnStart, &State::OnEnd);
    XML_SetEntityDeclHandler(parser, &State::OnEntityDeclaration);
    XML_SetStartDoctypeDeclHandler(parser, &State::OnDoctype);
    XML_SetAttlistDeclHandler(parser, &State::OnAttributeList);
    XML_SetUnknownEncodingHandler(parser, &State::OnUnknownEncoding, state_.get());
    XML_SetSkippedEntityHandler(parser, &State::OnSkippedEntity);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    // Expat's own defaults, stated: no entity may grow the text beyond a
    // hundred times its size once 8 MiB have come out of entities.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(parser, 100.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(parser, 8u << 20);
}

GpxReader::~GpxReader()
{
    XML_ParserFree(state_->parser);
}

// Expat tells the encoding from the first bytes it gets, and decides on a
// single one: "\n" alone is UTF-8 to it, "\n\0" UTF-16. It gets at least
// four, so the first block's size never changes the reading; until then they
// gather in `head`.
constexpr std::size_t kEncodingBytes = 4;

char* GpxReader::Room(std::size_t size)
{
    State& s = *state_;
    if (!s.headGiven) {
        s.headRoomAt = s.head.size();
        s.head.resize(s.headRoomAt + size);
        return s.head.data() + s.headRoomAt;
    }
    void* room = XML_GetBuffer(s.parser, static_cast<int>(std::min(size, kMostRoom)));
    if (room == nullptr) {
        ThrowFailure();
        throw std::bad_alloc();
    }
    return static_cast<char*>(room);
}

void GpxReader::ParseRoom(std::size_t got)
{
    State& s = *state_;
    if (!s.headGiven) {
        s.head.resize(s.headRoomAt + got);
        if (s.head.size() >= kEncodingBytes)
            ParseHead(false);
        return;
    }
    if (got > 0) {
        s.fed += got;
        XML_ParseBuffer(s.parser, static_cast<int>(got), XML_FALSE);
        s.Parsed();
    }
}

bool GpxReader::ParseNext(ByteSource& source)
{
    // Expat begins an unfinished token again from its start at every block
    // it gets: a token of n bytes fed in blocks of b costs n * n / b. A
    // block the size of the unfinished part keeps the cost linear; near the
    // bound, one block that ends just past it keeps the parser's buffer
    // within the bound and a block.
    const std::size_t block = source.BlockSize();
    const std::size_t pending = Unfinished();
    const std::size_t size = std::max(
        block, pending <= kMostToken / 2 ? pending : kMostToken + block - std::min(pending, kMostToken));
    char* const room = Room(size);
    std::size_t got = source.Read(room, size);
    if (got > 0 && size > block) {
        for (std::size_t more; got < size && (more = source.Read(room + got, size - got)) != 0;)
            got += more;
    }
    // Also at the end: the room of the first bytes is cut to what came.
    ParseRoom(got);
    if (got == 0) {
        Finish();
        return false;
    }
    if (Unfinished() > kMostToken)
        RefuseLongToken();
    return true;
}

std::size_t GpxReader::Unfinished() const
{
    const State& s = *state_;
    return s.headGiven && s.done <= s.fed ? static_cast<std::size_t>(s.fed - s.done) : 0;
}

void GpxReader::RefuseLongToken()
{
    State& s = *state_;
    const bool known = s.tokenAt == s.done && !s.tokenStart.empty();
    const std::string_view start = known ? std::string_view(s.tokenStart) : std::string_view();
    const char* what = start.starts_with("<!--")        ? "Kommentar"
                       : start.starts_with("<![CDATA[") ? "CDATA-Abschnitt"
                       : start.starts_with("<?")        ? "Verarbeitungsanweisung"
                       : start.starts_with("<!")        ? "Deklaration"
                       : start.starts_with("<")         ? "Tag"
                                                        : "Zeichenfolge";
    s.refusal = std::string(what) + " länger als " + std::to_string(kMostToken >> 20) + " MiB";
    s.refusalLine = known ? s.tokenLine : s.Line();
}

void GpxReader::ParseHead(bool final)
{
    State& s = *state_;
    s.headGiven = true;
    const std::string head = std::move(s.head);
    Parse(head, final);
}

void GpxReader::Parse(std::string_view block, bool final)
{
    State& s = *state_;
    if (!s.headGiven) {
        s.head.append(block);
        if (s.head.size() >= kEncodingBytes || final)
            ParseHead(final);
        return;
    }
    // Copied into the parser's buffer as XML_Parse would, in pieces whose
    // sizes fit its int.
    if (block.empty()) {
        XML_Parse(s.parser, nullptr, 0, final);
        return;
    }
    do {
        const std::size_t size = std::min(block.size(), kMostRoom);
        std::memcpy(Room(size), block.data(), size);
        block.remove_prefix(size);
        s.fed += size;
        const XML_Status status = XML_ParseBuffer(s.parser, static_cast<int>(size), final && block.empty());
        s.Parsed();
        if (status != XML_STATUS_OK)
            return;
    } while (!block.empty());
}

void GpxReader::ThrowFailure()
{
    if (!state_->refusal.empty())
        throw GpxSyntaxError(state_->refusalLine, state_->refusal);
    const XML_Error error = XML_GetErrorCode(state_->parser);
    if (error == XML_ERROR_NONE)
        return;
    if (error == XML_ERROR_UNKNOWN_ENCODING && !state_->unknownEncoding.empty())
        throw GpxSyntaxError(XML_GetCurrentLineNumber(state_->parser),
                             "Zeichenkodierung „" + state_->unknownEncoding + "“ unbekannt");
    throw GpxSyntaxError(XML_GetCurrentLineNumber(state_->parser), ParserReason(error));
}

} // namespace kerbo::gpx

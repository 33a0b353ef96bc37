// The board file reader: JSON text to devices, chains, cores, masters and slaves, with an
// error naming the file, the place in the file and the problem for anything malformed.
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <type_traits>

#include "hostsim/board/BoardImpl.h"

namespace OrvSim {

namespace {

using nlohmann::json;

// Kept as 64-bit so that a parsed 64-bit magnitude can be compared with them without narrowing.
constexpr uint64_t U32_MAX = 0xFFFFFFFFu;
constexpr uint64_t U16_MAX = 0xFFFFu;

// An accepted span of whole numbers used by number() and in error texts; lo is signed so that
// ranges such as -1..n can be expressed.
struct Range {
    int64_t lo;
    uint64_t hi;
    // Only changes how hi is printed: Range{0, 0xFFFF, true} prints as "0..0xFFFF", while Range{1,
    // 7, false} prints as "1..7".
    bool hexBounds;
};

// Uppercase hexadecimal with a 0x prefix and at least one digit, so 0 gives "0x0" and 0x1FFF0
// gives "0x1FFF0".
std::string hexText(uint64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    do {
        text.insert(text.begin(), digits[value & 0xFu]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

std::string rangeText(const Range& r) {
    return std::to_string(r.lo) + ".." + (r.hexBounds ? hexText(r.hi) : std::to_string(r.hi));
}

// A number text: decimal or 0x hexadecimal, an optional minus sign before it.
bool parseNumberText(const std::string& text, bool& negative, uint64_t& magnitude, bool& overflow) {
    // Fills the three outputs and returns false for text that is not a number, such as an empty
    // string, a lone "-" or a stray character.
    size_t pos = 0;
    negative = false;
    overflow = false;
    magnitude = 0;
    if (pos < text.size() && text[pos] == '-') {
        negative = true;
        ++pos;
    }
    unsigned base = 10;
    // The size test needs at least one digit after the prefix, so "0x" alone stays decimal and
    // then fails on the 'x'.
    if (text.size() - pos > 2 && text[pos] == '0' &&
        (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        base = 16;
        pos += 2;
    }
    if (pos == text.size()) return false;
    for (; pos < text.size(); ++pos) {
        const char c = text[pos];
        unsigned digit;
        if (c >= '0' && c <= '9') {
            digit = unsigned(c - '0');
        } else if (base == 16 && c >= 'a' && c <= 'f') {
            digit = unsigned(c - 'a' + 10);
        } else if (base == 16 && c >= 'A' && c <= 'F') {
            digit = unsigned(c - 'A' + 10);
        } else {
            return false;
        }
        // Detects that magnitude * base + digit would exceed 2^64-1 without computing it. The loop
        // keeps going with a wrapped value, but the flag makes every caller reject the number.
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / base) overflow = true;
        magnitude = magnitude * base + digit;
    }
    return true;
}

// The error of a board file: the file, the place in it (when there is one) and the problem.
[[noreturn]] void failIn(const std::string& name, const std::string& path,
                         const std::string& problem) {
    // An empty path leaves out the middle part, giving "name: problem" instead of "name: path:
    // problem".
    throw BoardError(name + ": " + (path.empty() ? std::string() : path + ": ") + problem);
}

// Builds dotted paths for error texts: at("", "devices") is "devices" and at("devices[0]",
// "chains") is "devices[0].chains".
std::string at(const std::string& path, const std::string& key) {
    return path.empty() ? key : path + "." + key;
}

// Watches the parser go by: refuses a key given twice in one object, which the parser would
// silently let the last one win, and nesting deeper than a board ever needs, before a value
// too deep to print or walk is built.
class StructureCheck {
public:
    // The 33rd nested container start fails, before the parser builds it.
    static constexpr size_t MAX_DEPTH = 32;

    explicit StructureCheck(const std::string& name) : name_(name) {}

    void see(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
            case json::parse_event_t::array_start: {
                // The path of the container being opened is the parent's current child, for
                // example "devices[1]" or "devices[1].chains". The root container has an empty
                // path.
                const std::string path = stack_.empty() ? std::string() : childPath(stack_.back());
                if (stack_.size() >= MAX_DEPTH) {
                    fail(path, "nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
                }
                stack_.push_back(
                    Level{event == json::parse_event_t::object_start, path, {}, {}, 0});
                break;
            }
            case json::parse_event_t::key: {
                Level& object = stack_.back();
                // For key events the parser hands the key itself over as a string value.
                object.key = parsed.get<std::string>();
                // Each object level has its own key set, so the same key in sibling objects is
                // allowed.
                if (!object.keys.insert(object.key).second) {
                    fail(at(object.path, object.key), "key \"" + object.key + "\" is given twice");
                }
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // Popping first and then calling elementDone advances the enclosing array's index,
                // because a nested object or array counts as one element of it.
                stack_.pop_back();
                elementDone();
                break;
            case json::parse_event_t::value:
                // Also fires for object member values; elementDone changes only array levels, so
                // these have no effect.
                elementDone();
                break;
        }
    }

private:
    // One entry per open container. stack_ holds them from the root down to the current one.
    struct Level {
        bool object;
        std::string path;
        std::set<std::string> keys;  // of an object, so far
        std::string key;             // of an object, the current one
        size_t index;                // of an array, the current element
    };

    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        failIn(name_, path, problem);
    }

    static std::string childPath(const Level& level) {
        return level.object ? at(level.path, level.key)
                            : level.path + "[" + std::to_string(level.index) + "]";
    }

    // Keeps index equal to the position of the next element, so childPath names it correctly.
    void elementDone() {
        if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
    }

    std::string name_;
    std::vector<Level> stack_;
};

// Walks the parsed tree top-down, from board to device, chain, core, master, slave and memory.
// Each level checks its own keys and types and passes a path that extends the parent's, so every
// failure names the exact place.
class Reader {
public:
    explicit Reader(const std::string& name) : name_(name) {}

    [[noreturn]] void fail(const std::string& path, const std::string& problem) const {
        failIn(name_, path, problem);
    }

    std::unique_ptr<Board::Impl> board(const json& root) const {
        // Only "devices" is allowed and required at the top level. Devices keep their file order.
        if (!root.is_object()) fail("", "expected a JSON object, got " + shown(root));
        checkKeys(root, "", {"devices"});
        if (!root.contains("devices")) fail("", "\"devices\" is missing");
        const json& devices = root.at("devices");
        if (!devices.is_array()) fail("devices", "expected an array, got " + shown(devices));
        auto impl = std::make_unique<Board::Impl>();
        for (size_t i = 0; i < devices.size(); ++i) {
            impl->devices.push_back(device(devices[i], "devices[" + std::to_string(i) + "]"));
        }
        return impl;
    }

private:
    // The dump replaces invalid UTF-8 instead of throwing. Long values are cut to 37 characters
    // plus "...", 40 in all.
    static std::string shown(const json& value) {
        std::string text = value.dump(-1, ' ', false, json::error_handler_t::replace);
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        return text;
    }

    // Every key of the object must be one of the known ones. The error lists all known keys in the
    // given order.
    void checkKeys(const json& object, const std::string& path,
                   std::initializer_list<const char*> known) const {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool found = false;
            for (const char* k : known) found = found || it.key() == k;
            if (found) continue;
            std::string list;
            for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
            fail(at(path, it.key()), "unknown key (known keys: " + list + ")");
        }
    }

    void expectObject(const json& value, const std::string& path) const {
        if (!value.is_object()) fail(path, "expected an object, got " + shown(value));
    }

    // Only JSON true or false is accepted; 0, 1 and "true" all fail.
    bool flag(const json& value, const std::string& path) const {
        if (!value.is_boolean()) fail(path, "expected true or false, got " + shown(value));
        return value.get<bool>();
    }

    // A number or a number text within r.
    int64_t number(const json& value, const std::string& path, const Range& r) const {
        bool negative = false;
        bool overflow = false;
        uint64_t magnitude = 0;
        std::string text;
        // Non-negative JSON integers arrive as unsigned, so only negative ones take the next
        // branch.
        if (value.is_number_unsigned()) {
            magnitude = value.get<uint64_t>();
            text = value.dump();
        } else if (value.is_number_integer()) {
            const int64_t v = value.get<int64_t>();
            negative = v < 0;
            // Computes |v| without signed overflow: for INT64_MIN, -(v+1) is INT64_MAX, and adding
            // 1 gives 2^63.
            magnitude = negative ? uint64_t(-(v + 1)) + 1u : uint64_t(v);
            text = value.dump();
        } else if (value.is_number_float()) {
            // A float fails even when it is whole, such as 3.0.
            fail(path, "expected a whole number, got " + shown(value));
        } else if (value.is_string()) {
            text = value.get<std::string>();
            if (!parseNumberText(text, negative, magnitude, overflow)) {
                fail(path, shown(value) + " is not a decimal or 0x hexadecimal number");
            }
        } else {
            fail(path, "expected a number, got " + shown(value));
        }
        // A negative value needs a negative lower bound. A positive one must be at most hi and,
        // when lo is positive, at least lo. For Range{1, 7}, 0 and 8 fail, and so does the text
        // "-1".
        const bool inRange =
            !overflow &&
            (negative ? (r.lo < 0 && magnitude <= uint64_t(-r.lo))
                      : (magnitude <= r.hi && (r.lo <= 0 || magnitude >= uint64_t(r.lo))));
        // text is the value as written, so a hexadecimal text shows in its original form in the
        // error.
        if (!inRange) fail(path, text + " is out of range " + rangeText(r));
        return negative ? -int64_t(magnitude) : int64_t(magnitude);
    }

    uint32_t unsignedNumber(const json& value, const std::string& path, uint64_t hi,
                            bool hexBounds = false) const {
        // The cast keeps the value, since every hi passed here is at most U32_MAX.
        return uint32_t(number(value, path, Range{0, hi, hexBounds}));
    }

    // An object key that stands for a number.
    uint32_t keyNumber(const std::string& key, const std::string& path, const char* what,
                       uint64_t hi, bool hexBounds) const {
        bool negative = false;
        bool overflow = false;
        uint64_t magnitude = 0;
        if (!parseNumberText(key, negative, magnitude, overflow) || negative) {
            fail(path,
                 std::string(what) + " \"" + key + "\" is not a decimal or 0x hexadecimal number");
        }
        if (overflow || magnitude > hi) {
            fail(path, std::string(what) + " " + key + " is out of range " +
                           rangeText(Range{0, hi, hexBounds}));
        }
        return uint32_t(magnitude);
    }

    BoardDevice device(const json& value, const std::string& path) const {
        expectObject(value, path);
        checkKeys(value, path, {"trellom", "chains"});
        BoardDevice result;
        if (value.contains("trellom"))
            result.trellom = flag(value.at("trellom"), at(path, "trellom"));
        // "chains" is optional, so a device may have no chains at all.
        if (!value.contains("chains")) return result;
        const json& chains = value.at("chains");
        const std::string chainsPath = at(path, "chains");
        expectObject(chains, chainsPath);
        // Keys such as "1" and "0x1" differ as JSON keys but name the same chain. The count check
        // below catches that case, which the structure check cannot.
        for (auto it = chains.begin(); it != chains.end(); ++it) {
            const std::string chainPath = at(chainsPath, it.key());
            const uint32_t number = keyNumber(it.key(), chainPath, "chain", U32_MAX, false);
            if (result.chains.count(number) != 0) {
                fail(chainPath, "chain " + std::to_string(number) + " is given twice");
            }
            result.chains[number] = chain(it.value(), chainPath);
        }
        return result;
    }

    BoardChain chain(const json& value, const std::string& path) const {
        expectObject(value, path);
        checkKeys(value, path, {"cores"});
        BoardChain result;
        if (!value.contains("cores")) return result;
        const json& cores = value.at("cores");
        const std::string coresPath = at(path, "cores");
        if (!cores.is_array()) fail(coresPath, "expected an array, got " + shown(cores));
        for (size_t i = 0; i < cores.size(); ++i) {
            result.cores.push_back(core(cores[i], coresPath + "[" + std::to_string(i) + "]"));
        }
        return result;
    }

    BoardCore core(const json& value, const std::string& path) const {
        expectObject(value, path);
        checkKeys(value, path, {"type", "master", "status", "failingCommands"});
        BoardCore result;
        if (!value.contains("type")) fail(path, "\"type\" is missing");
        // "type" is required; the other core keys are optional.
        result.type = unsignedNumber(value.at("type"), at(path, "type"), U32_MAX);
        if (value.contains("status")) {
            // Set whenever "status" is present, even when it yields no bytes, as the number 0
            // does.
            result.hasRawStatus = true;
            result.rawStatus = rawStatus(value.at("status"), at(path, "status"));
        }
        if (value.contains("failingCommands")) {
            result.failingCommands =
                failingCommands(value.at("failingCommands"), at(path, "failingCommands"));
        }
        if (value.contains("master"))
            result.master = master(value.at("master"), at(path, "master"));
        return result;
    }

    // Command codes 1 to 7, as bits.
    uint32_t failingCommands(const json& value, const std::string& path) const {
        if (!value.is_array()) fail(path, "expected an array, got " + shown(value));
        uint32_t codes = 0;
        for (size_t i = 0; i < value.size(); ++i) {
            codes |=
                1u << number(value[i], path + "[" + std::to_string(i) + "]", Range{1, 7, false});
        }
        return codes;
    }

    // One hexadecimal number of any length: bit k of the number is status bit k.
    std::vector<uint8_t> rawStatus(const json& value, const std::string& path) const {
        std::vector<uint8_t> bytes;
        if (value.is_number_unsigned()) {
            // A JSON number 0 gives an empty vector, whereas the text "0" gives one zero byte.
            for (uint64_t v = value.get<uint64_t>(); v != 0; v >>= 8)
                bytes.push_back(uint8_t(v & 0xFFu));
            return bytes;
        }
        if (!value.is_string()) fail(path, "expected a hexadecimal text, got " + shown(value));
        std::string text = value.get<std::string>();
        // The prefix is stripped only when a digit follows; "0x" alone stays and fails on its 'x'.
        if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
            text.erase(0, 2);
        if (text.empty()) fail(path, shown(value) + " is not a hexadecimal number");
        size_t bit = 0;
        // Walks from the last digit, and each pair of digits fills one byte. "0x1A3" becomes 3
        // into a new byte, then A into its high nibble to make 0xA3, then 1 into a second byte,
        // giving {0xA3, 0x01}.
        for (auto it = text.rbegin(); it != text.rend(); ++it, bit += 4) {
            const char c = *it;
            unsigned digit;
            if (c >= '0' && c <= '9') {
                digit = unsigned(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                digit = unsigned(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                digit = unsigned(c - 'A' + 10);
            } else {
                fail(path, shown(value) + " is not a hexadecimal number");
            }
            if (bit % 8 == 0) bytes.push_back(0);
            bytes.back() = uint8_t(bytes.back() | (digit << (bit % 8)));
        }
        return bytes;
    }

    std::unique_ptr<BusMaster> master(const json& value, const std::string& path) const {
        expectObject(value, path);
        checkKeys(value, path,
                  {"slaveCount", "periodInt", "periodFrc", "dclkHasReset", "resetPolls",
                   "resetBusy", "clockPolls", "clockRunning", "busErrors", "slaves"});
        MasterConfig config;
        // An absent key keeps the MasterConfig default. The range is checked before the cast, so
        // narrowing to the field's type loses nothing.
        auto get = [&](const char* key, const Range& r, auto& field) {
            if (!value.contains(key)) return;
            field = static_cast<std::remove_reference_t<decltype(field)>>(
                number(value.at(key), at(path, key), r));
        };
        auto getFlag = [&](const char* key, bool& field) {
            if (value.contains(key)) field = flag(value.at(key), at(path, key));
        };
        const int64_t maxPolls = std::numeric_limits<int32_t>::max();
        get("slaveCount", Range{0, 255, false}, config.slaveCount);
        get("periodInt", Range{0, 1023, false}, config.periodInt);
        get("periodFrc", Range{0, 1023, false}, config.periodFrc);
        getFlag("dclkHasReset", config.dclkHasReset);
        get("resetPolls", Range{-1, uint64_t(maxPolls), false}, config.resetPolls);
        getFlag("resetBusy", config.resetBusy);
        get("clockPolls", Range{-1, uint64_t(maxPolls), false}, config.clockPolls);
        getFlag("clockRunning", config.clockRunning);
        get("busErrors", Range{0, 3, false}, config.busErrors);

        // One optional per position; positions with no entry stay empty. slaveCount is read above,
        // whatever the key order in the file.
        std::vector<std::optional<BoardSlave>> slaves(config.slaveCount);
        if (value.contains("slaves")) {
            const json& entries = value.at("slaves");
            const std::string slavesPath = at(path, "slaves");
            expectObject(entries, slavesPath);
            for (auto it = entries.begin(); it != entries.end(); ++it) {
                const std::string slavePath = at(slavesPath, it.key());
                const uint32_t index = keyNumber(it.key(), slavePath, "slave index", 255, false);
                // Indexes must fit the 0..255 key range and also be below slaveCount. With
                // slaveCount 2, only "0" and "1" (or "0x0" and "0x1") are accepted.
                if (index >= config.slaveCount) {
                    fail(slavePath, "slave index " + std::to_string(index) +
                                        " is not below slaveCount " +
                                        std::to_string(config.slaveCount));
                }
                if (slaves[index]) {
                    fail(slavePath, "slave " + std::to_string(index) + " is given twice");
                }
                slaves[index] = slave(it.value(), slavePath);
            }
        }
        return std::make_unique<BusMaster>(config, std::move(slaves));
    }

    BoardSlave slave(const json& value, const std::string& path) const {
        // The position in this array is the index into ident, so the key order must match the
        // identification word order.
        static const char* const IDENT_KEYS[BusMaster::IDENT_COUNT] = {
            "slaveType",      "driverVersion", "coreType", "cgVersion",
            "cgAlphaVersion", "edaVersion",    "word6",    "nextSlave"};
        expectObject(value, path);
        checkKeys(value, path,
                  {"slaveType", "driverVersion", "coreType", "cgVersion", "cgAlphaVersion",
                   "edaVersion", "word6", "nextSlave", "faulty", "memory"});
        BoardSlave result;
        for (uint32_t i = 0; i < BusMaster::IDENT_COUNT; ++i) {
            const char* key = IDENT_KEYS[i];
            if (value.contains(key)) {
                result.ident[i] =
                    uint16_t(unsignedNumber(value.at(key), at(path, key), U16_MAX, true));
            }
        }
        if (value.contains("faulty")) result.faulty = flag(value.at("faulty"), at(path, "faulty"));
        if (value.contains("memory")) memory(value.at("memory"), at(path, "memory"), result);
        return result;
    }

    // Each key is a start address. Its value is one word, or an array of words for consecutive
    // addresses.
    void memory(const json& value, const std::string& path, BoardSlave& slave) const {
        expectObject(value, path);
        // Spans all entries of this slave, so overlapping runs from different start addresses are
        // caught.
        std::set<uint32_t> given;
        for (auto it = value.begin(); it != value.end(); ++it) {
            const std::string entryPath = at(path, it.key());
            const uint32_t first =
                keyNumber(it.key(), entryPath, "address", BusMaster::ADDRESS_MASK, true);
            std::vector<uint16_t> words;
            if (it.value().is_array()) {
                for (size_t i = 0; i < it.value().size(); ++i) {
                    words.push_back(uint16_t(unsignedNumber(
                        it.value()[i], entryPath + "[" + std::to_string(i) + "]", U16_MAX, true)));
                }
            } else {
                words.push_back(uint16_t(unsignedNumber(it.value(), entryPath, U16_MAX, true)));
            }
            // Counts the addresses left from first up to ADDRESS_MASK inclusive. Starting at
            // ADDRESS_MASK leaves room for one word. The subtraction cannot underflow because
            // keyNumber capped first at ADDRESS_MASK.
            if (words.size() > BusMaster::ADDRESS_MASK + 1u - first) {
                fail(entryPath, std::to_string(words.size()) + " words from " + hexText(first) +
                                    " run past 0x1FFFF");
            }
            for (size_t i = 0; i < words.size(); ++i) {
                const uint32_t address = first + uint32_t(i);
                // These addresses are given through the identification keys instead, so memory
                // entries may not overlap them.
                if (address >= BusMaster::IDENT_FIRST &&
                    address < BusMaster::IDENT_FIRST + BusMaster::IDENT_COUNT) {
                    fail(entryPath, "address " + hexText(address) +
                                        " holds an identification word (slaveType ... nextSlave)");
                }
                if (!given.insert(address).second) {
                    fail(entryPath, "address " + hexText(address) + " is given twice");
                }
                // A zero word on an untouched page allocates nothing in SlaveMemory, but it still
                // counts in given for the duplicate check.
                slave.memory.set(address, words[i]);
            }
        }
    }

    std::string name_;
};

}  // namespace

std::unique_ptr<Board::Impl> readBoard(const std::string& text, const std::string& name) {
    json root;
    StructureCheck check(name);
    try {
        // Returning true keeps every value. The check sees each event as it is parsed, so
        // duplicate keys and excess depth fail during parsing.
        root = json::parse(text, [&check](int, json::parse_event_t event, json& parsed) {
            check.see(event, parsed);
            return true;
        });
    } catch (const json::exception& e) {
        // A number too large for the parser is its out_of_range, not a parse_error. Drop the
        // library's "[json.exception.parse_error.N] " prefix.
        std::string what = e.what();
        // Only a prefix of the form "[json.exception.…] " is removed; any other message is kept
        // whole.
        const size_t end = what.find("] ");
        if (what.rfind("[json.exception.", 0) == 0 && end != std::string::npos)
            what.erase(0, end + 2);
        throw BoardError(name + ": not valid JSON: " + what);
    }
    // Runs only on a tree that parsed and passed the structure check.
    return Reader(name).board(root);
}

}  // namespace OrvSim

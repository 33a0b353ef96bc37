// Parameter definition files: reading, checks, the printed image.
#include "base/OrvNebu_ParamFile.h"

#include <cctype>
#include <climits>
#include <exception>
#include <fstream>

#include "base/OrvNebu_CsvText.h"
#include "host/OrvUtil.h"

namespace OrvRT {

namespace {

// A choice index field read like atoi, except that a number beyond the int range saturates
// instead of being undefined; such an index is never in order anyway.
uint32_t readChoiceIndex(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    // Leading blanks and one sign are skipped as atoi does, and digits stop at the first
    // non-digit, so "12abc" reads 12 and "abc" reads 0.
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Capping at INT_MAX + 1 keeps the int64 from overflowing on a long run of digits, and it
        // lets "-2147483648" come out as exactly INT_MIN.
        if (value > static_cast<int64_t>(INT_MAX) + 1) value = static_cast<int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    // After the sign is applied, only the positive side is cut back: "99999999999" gives INT_MAX.
    // "-5" stays -5, and the cast below turns it into 0xFFFFFFFB, which cannot match a small
    // choice count.
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<uint32_t>(static_cast<int32_t>(value));
}

uint32_t priorityOf(uint32_t lineNumber) {
    const uint32_t start = OrvNebu_ParamFile::START_PRIORITY;
    return lineNumber > UINT32_MAX - start ? UINT32_MAX : start + lineNumber;
}

}  // namespace

// Searches the choices in order and returns the width of the first setting that names the
// register, or 0 when no choice of this parameter sets it. print relies on this to turn the stored
// hex values back into bit strings.
uint32_t OrvNebu_ParamFile::Parameter::registerWidth(const std::string& registerName) const {
    for (const Choice& choice : choices) {
        for (const Setting& setting : choice.settings) {
            if (setting.registerName == registerName) return setting.width;
        }
    }
    return 0;
}

// readLines is where opened_ is assigned. Whenever it ends false, everything read and every
// problem found are replaced by the single unreadable problem.
OrvNebu_ParamFile::OrvNebu_ParamFile(const std::string& path, Reading reading) : path_(path) {
    std::ifstream in;
    OrvNebu_CsvText::openFile(in, path_);
    if (in) readLines(in, reading);
    if (!opened_) {
        parameters_.clear();
        problems_.clear();
        problems_.push_back(OrvNebu_FileProblem::unreadable(
            path_, "Unable to open OrvNebu parameter file: " + path_));
    }
}

void OrvNebu_ParamFile::readLines(std::istream& in, Reading reading) {
    // The first line is the header. It is kept for print and never parsed as a row. checkFirstLine
    // gets it before its CR is stripped, so a file whose line ends are lone CRs is still seen as
    // such.
    std::getline(in, header_);
    if (reading == EVERY_PROBLEM) checkFirstLine(header_);
    Orv_Util::stripEndingCR(header_);
    uint32_t lineNumber = 1;
    std::string line;
    while (std::getline(in, line)) {
        lineNumber = OrvNebu_CsvText::nextLine(lineNumber);
        Orv_Util::stripEndingCR(line);
        // Under FIRST_REFUSAL, reading stops at the first refused row. Otherwise every row is
        // tried and each refusal adds a problem.
        if (!parseLine(lineNumber, line) && reading == FIRST_REFUSAL) break;
    }
    // A path that opens but cannot be read (a directory) must not pass for an empty file.
    opened_ = !in.bad();
}

// A row joins the last parameter only when its name matches that parameter's name, so the same
// name appearing after another parameter starts a second entry. Returns false only when the row is
// refused.
bool OrvNebu_ParamFile::parseLine(uint32_t lineNumber, const std::string& line) {
    std::vector<std::string> fields;
    OrvNebu_CsvText::splitCommas(line, fields);
    Orv_Util::unQuote(fields);
    // Fields are unquoted before they are counted, so a three-field row such as "GAIN,0,low" is
    // refused as malformed.
    if (fields.size() < 4) {
        refuseLine(lineNumber, line, 0, OrvNebu_FileProblem::SEVERITY_MALFORMED_LINE,
                   "row of " + std::to_string(fields.size()) +
                       (fields.size() == 1 ? " field" : " fields") +
                       ": a row needs 4 (parameter, choice index, choice, settings)");
        return false;
    }
    const std::string& name = fields[0];
    // Further rows of a parameter refused before would only repeat its problem.
    if (!refusedName_.empty() && name == refusedName_) return true;
    // Skipped rows return true so they are not taken as fresh refusals; a row with any other name
    // ends the skipping.
    refusedName_.clear();
    if (parameters_.empty() || name != parameters_.back().name) {
        // A later row with an empty name is not refused here: its name differs from the last one,
        // so it starts a parameter named by the empty string.
        if (parameters_.empty() && name.empty()) {
            // An empty name on the first row: there is no parameter to take the choice.
            refuseLine(lineNumber, line, 1, OrvNebu_FileProblem::SEVERITY_MALFORMED_LINE,
                       "row without a parameter name");
            return false;
        }
        parameters_.push_back(Parameter{name, lineNumber, priorityOf(lineNumber), {}});
    }
    Parameter& parameter = parameters_.back();
    // Choice indexes must run 0, 1, 2 in row order. After rows P,0 and P,1, a row P,3 is refused
    // because two choices are held.
    if (readChoiceIndex(fields[1]) != parameter.choices.size()) {
        refuseLine(lineNumber, line, 2, OrvNebu_FileProblem::SEVERITY_ERROR, INDEX_OUT_OF_ORDER);
        dropRefusedRows();
        return false;
    }
    // The choice is filled on its own and pushed only after all of its settings parse, so a
    // refused row adds nothing to the parameter.
    Choice choice{fields[2], lineNumber, {}};
    if (!parseSettings(lineNumber, line, fields, choice)) {
        dropRefusedRows();
        return false;
    }
    parameter.choices.push_back(std::move(choice));
    return true;
}

bool OrvNebu_ParamFile::parseSettings(uint32_t lineNumber, const std::string& line,
                                      const std::vector<std::string>& fields, Choice& choice) {
    // Settings start at field 3. Empty fields, such as those left by trailing commas, are skipped.
    for (size_t i = 3; i < fields.size(); ++i) {
        const std::string& setting = fields[i];
        if (setting.empty()) continue;
        // Problem columns are 1-based, so field 3 is reported as column 4.
        const uint32_t column = static_cast<uint32_t>(i + 1);
        const size_t eq = setting.find('=');
        const std::string bits = eq == std::string::npos ? std::string() : setting.substr(eq + 1);
        // The shortest accepted setting has three characters, like "A=1". The width is the number
        // of bit digits, so "CTL=0101" gives register CTL with width 4.
        if (setting.size() < 3 || eq == std::string::npos ||
            OrvNebu_CsvText::exceedsUint32(bits.size())) {
            refuseLine(lineNumber, line, column, OrvNebu_FileProblem::SEVERITY_MALFORMED_LINE,
                       "setting " + setting + " is not of the form REGISTER=bits");
            return false;
        }
        Setting parsed{setting.substr(0, eq), static_cast<uint32_t>(bits.size()), std::string(),
                       column};
        // Whatever binStr2HexStr throws is reported as an error carrying the exception's text.
        try {
            Orv_NumberUtil::binStr2HexStr(bits, parsed.value);
        } catch (const std::exception& e) {
            refuseLine(lineNumber, line, column, OrvNebu_FileProblem::SEVERITY_ERROR, e.what());
            return false;
        }
        choice.settings.push_back(std::move(parsed));
    }
    return true;
}

void OrvNebu_ParamFile::refuseLine(uint32_t lineNumber, const std::string& line, uint32_t column,
                                   uint32_t severity, const std::string& text) {
    // An error carries its own text as its first message. Every refusal then carries a
    // malformed-line message quoting the path, the line number and the row.
    OrvNebu_FileProblem problem{path_, lineNumber, column, severity, text, {}};
    if (severity == OrvNebu_FileProblem::SEVERITY_ERROR)
        problem.messages.push_back({severity, text});
    problem.messages.push_back(
        {OrvNebu_FileProblem::SEVERITY_MALFORMED_LINE,
         "Unable to parse file: " + path_ + " line:" + std::to_string(lineNumber) + ": " + line});
    problems_.push_back(std::move(problem));
}

void OrvNebu_ParamFile::dropRefusedRows() {
    // parseLine skips later rows with this name. Choices accepted before the refused row stay, so
    // a refusal at index 2 keeps choices 0 and 1.
    refusedName_ = parameters_.back().name;
    // A parameter whose first row is refused has no choices to offer.
    if (parameters_.back().choices.empty()) parameters_.pop_back();
}

void OrvNebu_ParamFile::checkFirstLine(const std::string& line) {
    if (OrvNebu_CsvText::hasInnerCR(line)) {
        warn(1,
             "line ends are carriage returns alone: the plug-in reads the whole file as one "
             "header line and finds no parameters");
        return;
    }
    std::string first = line;
    Orv_Util::stripEndingCR(first);
    std::vector<std::string> fields;
    OrvNebu_CsvText::splitCommas(first, fields);
    Orv_Util::unQuote(fields);
    // Only a line shaped like a row triggers the warning: at least four fields and an index made
    // of digits alone. "GAIN,0,low,AMP=01" warns; a line of words does not.
    if (fields.size() < 4 || fields[1].empty() ||
        fields[1].find_first_not_of("0123456789") != std::string::npos) {
        return;
    }
    for (size_t i = 3; i < fields.size(); ++i) {
        const size_t eq = fields[i].find('=');
        // Each non-empty setting must have a register name before '=' and only 0 and 1 after it;
        // otherwise the line is taken for a real header.
        if (!fields[i].empty() &&
            (eq == std::string::npos || eq == 0 ||
             fields[i].find_first_not_of("01", eq + 1) != std::string::npos)) {
            return;
        }
    }
    warn(1,
         "the first line is a parameter row, but the first line of a parameter file is its "
         "header: choice " +
             fields[2] + " of parameter " + fields[0] + " is lost");
}

void OrvNebu_ParamFile::warn(uint32_t line, const std::string& text) {
    // These warnings are not tied to a column, so column 0 is used.
    problems_.push_back({path_, line, 0, OrvNebu_FileProblem::SEVERITY_WARNING, text, {}});
}

void OrvNebu_ParamFile::print(std::ostream& out) const {
    // The header goes out as stored, so a file whose header line was empty prints an empty first
    // line.
    out << header_ << std::endl;
    std::string bits;
    for (const Parameter& parameter : parameters_) {
        for (size_t i = 0; i < parameter.choices.size(); ++i) {
            const Choice& choice = parameter.choices[i];
            // The printed index is the choice's position. It equals the index that was read,
            // because parseLine accepts indexes only in order.
            out << parameter.name << ',' << i << ',' << choice.name;
            for (const Setting& setting : choice.settings) {
                // A setting of no bits has no digits to convert.
                const uint32_t width = parameter.registerWidth(setting.registerName);
                bits.clear();
                if (width != 0) Orv_NumberUtil::hexStr2BinStr(setting.value, width, bits);
                out << ',' << setting.registerName << '=' << bits;
            }
            out << std::endl;
        }
    }
}

}  // namespace OrvRT

/*
 * Turns the words of the command line into run options in two stages. Defaults are laid down
 * first, then the parser walks the arguments from left to right and overwrites them, stopping at
 * the first bad one. Only after that are combinations checked, because options may come in any
 * order and a conflict shows only when all are read. On failure the error holds one line, and the
 * options may be partly filled.
 */
#include "tools/run_scenario/RunScenarioOptions.h"

#include "scenario/core/GameDump.h"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

namespace {
const char* const kDefaultScenario = "Scenarios/Sample.crs";
const char* const kDefaultMap = "Maps/Sample.crm";
const char* const kDefaultEstablishment = "Estabs/Sample.cre";
constexpr int32_t kHighestPort = 65535;
// The options that only switch something on.
const std::pair<const char*, bool RunScenarioOptions::*> kSwitches[] = {
    {"--as-two", &RunScenarioOptions::asTwo},      {"--audit", &RunScenarioOptions::audit},
    {"--checksum", &RunScenarioOptions::checksum}, {"--dump-weather", &RunScenarioOptions::dumpWeather},
    {"--staff", &RunScenarioOptions::staff},
};

// The whole text has to be the number: "12x" stops at the x and fails, as do an empty text, a
// leading blank or plus sign, and a number too large for 32 bits. The value may already be
// overwritten when the test against the least one fails.
bool ParseWhole(const std::string& text, int32_t least, int32_t& value) {
    const char* end = text.data() + text.size();
    const auto [rest, problem] = std::from_chars(text.data(), end, value);
    return problem == std::errc() && rest == end && value >= least;
}

// One pass over the arguments with a shared position, m_next. It keeps references, so the
// arguments, options and error text must outlive it.
class Parser {
public:
    Parser(const std::vector<std::string>& arguments, RunScenarioOptions& options, std::string& error)
        : m_arguments(arguments), m_options(options), m_error(error) {}

    bool Parse() {
        while (m_next < m_arguments.size())
            if (!ParseOne(m_arguments[m_next++]))
                return false;
        return true;
    }

private:
    bool ParseOne(const std::string& argument) {
        // An optional is filled by emplace before its value is read, which does no harm since a
        // missing value fails the whole parse. A repeated option of this kind starts afresh, so
        // the last one wins.
        if (argument == "--map")
            return TakeFile(argument, m_options.map.emplace());
        if (argument == "--estab")
            return TakeFile(argument, m_options.establishment.emplace());
        if (argument == "--resume")
            return TakeFile(argument, m_options.resume.emplace()) && TakeTheGame(argument);
        // Takes two values, and && keeps their order: "--save-at 90 game.sav" reads the minute
        // first and then the file.
        if (argument == "--save-at")
            return TakeNumber(argument, 1, "a number of minutes from 1", m_options.saveAtMinute.emplace()) &&
                   TakeFile(argument, m_options.saveFile);
        if (argument == "--record")
            return TakeFile(argument, m_options.record.emplace());
        for (const auto& [name, flag] : kSwitches)
            if (argument == name) {
                m_options.*flag = true;
                return true;
            }
        // Each use appends a name, so this option can be repeated without losing the earlier ones.
        if (argument == "--dump-force")
            return TakeValue(argument, m_options.dumpForces.emplace_back());
        if (argument == "--minutes")
            return TakeNumber(argument, 0, "a whole number of minutes", m_options.minutes.emplace());
        if (argument == "--host")
            return TakeNumber(argument, 0, "a port number", m_options.hostPort.emplace()) &&
                   CheckPort(argument);
        if (argument == "--join")
            return TakeValue(argument, m_options.joinAddress.emplace());
        if (argument == "--chat")
            return TakeValue(argument, m_options.chat.emplace());
        if (argument == "--desync-at")
            return TakeNumber(argument, 1, "a number of minutes from 1", m_options.desyncAt.emplace());
        // The least value lets negative seeds through, and CheckSeed then turns down 0 alone.
        if (argument == "--seed")
            return TakeNumber(argument, std::numeric_limits<int32_t>::min(), "a whole number",
                              m_options.seed) &&
                   CheckSeed(argument);
        // A lone "-" is not taken for an option and falls through to the scenario.
        if (argument.starts_with("-") && argument.size() > 1)
            return Fail("unknown option " + argument);
        m_options.scenario = argument;
        return TakeTheGame(argument);
    }

    bool CheckPort(const std::string& option) {
        // Runs only after TakeNumber has succeeded, so the port is set and at least 0: 65535
        // passes, 65536 is refused.
        if (*m_options.hostPort > kHighestPort)
            return Fail(option + " needs a port number, not " + std::to_string(*m_options.hostPort));
        return true;
    }

    // The game's generator never leaves a state of 0: every draw would be 0 and the battle would
    // stand still.
    bool CheckSeed(const std::string& option) {
        if (m_options.seed == 0)
            return Fail(option + " needs a whole number other than 0, which would leave every draw at 0");
        return true;
    }

    // One scenario or saved game to play.
    bool TakeTheGame(const std::string& argument) {
        // Shared by --resume and the bare scenario, so any two of them clash, even two of the same
        // sort.
        if (m_gameGiven)
            return Fail("more than one scenario or saved game: " + argument);
        m_gameGiven = true;
        return true;
    }

    // Takes the next argument as it stands, dash or not. That lets "--seed -5" work, and it also
    // means that "--map --staff" names a file "--staff".
    bool TakeValue(const std::string& option, std::string& value) {
        if (m_next == m_arguments.size())
            return Fail(option + " needs a value");
        value = m_arguments[m_next++];
        return true;
    }

    bool TakeFile(const std::string& option, std::filesystem::path& file) {
        std::string value;
        if (!TakeValue(option, value))
            return false;
        file = value;
        return true;
    }

    bool TakeNumber(const std::string& option, int32_t least, const char* what, int32_t& number) {
        std::string value;
        if (!TakeValue(option, value))
            return false;
        if (!ParseWhole(value, least, number))
            return Fail(option + " needs " + what + ", not " + value);
        return true;
    }

    bool Fail(const std::string& reason) {
        m_error = "bad argument: " + reason;
        return false;
    }

    const std::vector<std::string>& m_arguments;
    RunScenarioOptions& m_options;
    std::string& m_error;
    size_t m_next = 0;
    bool m_gameGiven = false;
};
} // namespace

bool ParseRunScenarioOptions(const std::vector<std::string>& arguments,
                             const std::filesystem::path& dataFolder, RunScenarioOptions& options,
                             std::string& error) {
    // Clears what an earlier use left behind; the list of forces to dump is only ever appended to,
    // so old names would otherwise stay.
    options = RunScenarioOptions();
    options.dataFolder = dataFolder;
    // Set even when a saved game is resumed, since GameFile prefers the saved game.
    options.scenario = dataFolder / kDefaultScenario;
    options.dumpFolder = GetDumpFolder(dataFolder);
    if (!Parser(arguments, options, error).Parse())
        return false;
    if (options.hostPort && options.joinAddress) {
        error = "bad argument: --host and --join together: a machine either hosts or joins";
        return false;
    }
    if (options.chat && !options.IsNetworkGame()) {
        error = "bad argument: --chat needs a game for two (--host or --join): nobody would read it";
        return false;
    }
    if (options.joinAddress && (options.resume || options.saveAtMinute || options.record)) {
        error =
            "bad argument: a joining machine plays the host's game: no game file, save or record of its own";
        return false;
    }
    if (options.asTwo && (options.IsNetworkGame() || options.resume)) {
        error = "bad argument: --as-two sets a new scenario up for a game played alone, not a game for two "
                "or a saved game";
        return false;
    }
    // The game would stop before the minute of the save came.
    if (options.saveAtMinute && options.minutes && *options.saveAtMinute > *options.minutes) {
        // Equal minutes are accepted: with --minutes 60, a save at 60 is allowed and one at 61 is
        // refused. Without --minutes there is no limit to compare with.
        error = "bad argument: --save-at " + std::to_string(*options.saveAtMinute) + " is past --minutes " +
                std::to_string(*options.minutes) + ": the game would stop before it is saved";
        return false;
    }
    return true;
}

// A path given on the command line is returned unchanged; only the default is joined to the data
// folder.
std::filesystem::path RunScenarioOptions::MapFile() const {
    return map.value_or(dataFolder / kDefaultMap);
}

std::filesystem::path RunScenarioOptions::EstablishmentFile() const {
    return establishment.value_or(dataFolder / kDefaultEstablishment);
}

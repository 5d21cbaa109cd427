#include "HostOptions.h"

#include <stdexcept>

namespace preetiquetahost {

namespace {

const std::string& valueOf(const std::vector<std::string>& arguments, size_t& i) {
    if (i + 1 >= arguments.size())
        throw std::invalid_argument("option " + arguments[i] + " needs a value");
    return arguments[++i];
}

}  // namespace

HostOptions parseHostOptions(const std::vector<std::string>& arguments, HostOptions options) {
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "--database") {
            options.database = valueOf(arguments, i);
        } else if (argument == "--user") {
            options.user = valueOf(arguments, i);
        } else if (argument == "--language") {
            const std::string& value = valueOf(arguments, i);
            if (value != "1" && value != "2" && value != "3")
                throw std::invalid_argument("--language must be 1, 2 or 3, not '" + value + "'");
            options.language = value[0] - '0';
        } else if (argument == "--non-modal") {
            options.modal = false;
        } else if (argument == "--demo") {
            options.demo = true;
        } else {
            throw std::invalid_argument("unknown option '" + argument + "' (see --help)");
        }
    }
    if (!options.help && options.database.empty())
        throw std::invalid_argument("no plant database: give --database FILE or set serverName");
    return options;
}

std::string hostUsage() {
    return "Usage: preetiqueta-host [--database FILE] [--user NAME] [--language 1|2|3]\n"
           "                        [--non-modal] [--demo]\n"
           "Opens the pre-label screens on a plant database.\n"
           "  --database FILE   the plant database (default: serverName of the settings file)\n"
           "  --user NAME       the database user (default: userName of the settings file)\n"
           "  --language N      1 Portuguese, 2 Spanish, 3 English (default: language)\n"
           "  --non-modal       shows the overview without waiting for it\n"
           "  --demo            creates the demo plant in FILE when it has none yet\n"
           "  --help            this text\n";
}

}  // namespace preetiquetahost

/*
 * Builds the option records, formats them for the "uci" answer and looks them up by name for the
 * front end. The records are created on the heap, handed over through `setOptions` and live until
 * `clearOptions`. Lookup goes through `findOption`, and `getOption` hands out a copy, so a change
 * has to be made on the record in the list itself.
 */
#include "uci/options.h"

#include "board/text.h"
#include "uci/frontend.h"

Option::Option(const std::string& optionName, int optionType, const std::string& initialValue,
               const std::string& defaultText, int minimum, int maximum, const std::string& choices)
    : name(optionName),
      type(optionType),
      value(initialValue),
      defaultValue(defaultText),
      min(minimum),
      max(maximum),
      comboValues(choices) {}

// For options without bounds or choices: min and max stay 0 and comboValues stays empty through
// the initialisers in the class.
Option::Option(const std::string& optionName, int optionType, const std::string& initialValue,
               const std::string& defaultText)
    : name(optionName), type(optionType), value(initialValue), defaultValue(defaultText) {}

// The "Hash" record gives "option name Hash type spin default 128 min 1 max 4096".
std::string Option::formatUciLine() const {
    std::string text = "option name " + name + " type ";
    switch (type) {
        case OPTION_STRING: text += "string default " + defaultValue; break;
        case OPTION_SPIN:
            text += "spin default " + defaultValue + " min " + formatInt(min) + " max " + formatInt(max);
            break;
        // comboValues is appended as it stands, so it must already contain the keywords the
        // protocol expects before each choice.
        case OPTION_COMBO: text += "combo default " + defaultValue + "  " + comboValues; break;
        case OPTION_CHECK: text += "check default " + defaultValue; break;
        case OPTION_BUTTON: text += "button "; break;
        default: text += " "; break;
    }
    return text;
}

std::vector<Option*> createEngineOptions(int processorCount) {
    // The processor count serves as both current value and default, so the caller must keep it
    // within the 1 to 8 announced below.
    const std::string threads = formatInt(processorCount);
    return {
        new Option("Hash", OPTION_SPIN, "128", "128", 1, 4096, ""),
        new Option("Threads", OPTION_SPIN, threads, threads, 1, 8, ""),
        new Option("Ponder", OPTION_CHECK, "true", "true", 0, 0, ""),
        new Option("Clear Hash", OPTION_BUTTON, "", "", 0, 0, ""),
    };
}

int64_t UciFrontEnd::findOption(const std::string& optionName) const {
    for (size_t i = 0; i < options.size(); ++i) {
        // The comparison is exact, including case, and null entries are passed over. With
        // duplicate names the first one wins.
        if (options[i] && options[i]->getName() == optionName) return static_cast<int64_t>(i);
    }
    return -1;
}

Option UciFrontEnd::getOption(const std::string& optionName) const {
    const int64_t index = findOption(optionName);
    // Only names the engine itself built are asked for; an absent one reads as an empty record.
    if (index < 0) return Option();
    return *options[static_cast<size_t>(index)];
}

void UciFrontEnd::clearOptions() {
    // Deleting a null entry is harmless. Emptying the list afterwards leaves no dangling pointers,
    // so a second call does nothing and later lookups return -1.
    for (Option* option : options) delete option;
    options.clear();
}

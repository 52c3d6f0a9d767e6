// The engine's UCI option records: what "uci" announces and "setoption" changes.
#pragma once

#include <string>
#include <vector>

enum OptionType : int {
    OPTION_STRING = 0,
    OPTION_SPIN = 1,
    OPTION_COMBO = 2,
    OPTION_CHECK = 3,
    OPTION_BUTTON = 4
};

class Option {
public:
    std::string name;
    int type = OPTION_STRING;
    std::string value;
    std::string defaultValue;
    int min = 0;
    int max = 0;
    std::string comboValues;

    Option() = default;
    Option(const std::string& optionName, int optionType, const std::string& initialValue,
           const std::string& defaultText, int minimum, int maximum, const std::string& choices);
    Option(const std::string& optionName, int optionType, const std::string& initialValue,
           const std::string& defaultText);
    virtual ~Option() = default;

    std::string getName() const { return name; }
    int getType() const { return type; }
    std::string getValue() const { return value; }
    std::string getDefaultValue() const { return defaultValue; }
    int getMin() const { return min; }
    int getMax() const { return max; }
    std::string getComboValues() const { return comboValues; }
    void setName(const std::string& text) { name = text; }
    void setType(int optionType) { type = optionType; }
    void setValue(const std::string& text) { value = text; }
    void setDefaultValue(const std::string& text) { defaultValue = text; }
    void setMin(int bound) { min = bound; }
    void setMax(int bound) { max = bound; }
    void setComboValues(const std::string& text) { comboValues = text; }

    // The announcement line; it always shows the default, never the current value.
    std::string formatUciLine() const;
};

// The four start-up options in announcement order; the caller owns the records.
std::vector<Option*> createEngineOptions(int processorCount);

/*
 * Each declaration stores a pointer to the caller's variable, and parse then walks the command
 * line two words at a time and writes through those pointers, so the variables must outlive it. A
 * refusal midway leaves the values already written in place. The pairs given to exactlyOne are
 * compared last, when it is known which options appeared.
 */
#include "Arguments.h"

#include <cstdio>

namespace vt::bench {

Arguments::Arguments(const char* program, const char* usage) : program_(program), usage_(usage) {}

Arguments& Arguments::text(const char* name, QString& into) {
    options_.push_back({QLatin1String(name), &into, nullptr, 0, false});
    return *this;
}

Arguments& Arguments::number(const char* name, int& into, int minimum) {
    options_.push_back({QLatin1String(name), nullptr, &into, minimum, false});
    return *this;
}

Arguments& Arguments::exactlyOne(const char* first, const char* second) {
    exactlyOne_.emplace_back(QLatin1String(first), QLatin1String(second));
    return *this;
}

Arguments::Option* Arguments::find(const QString& name) {
    for (Option& option : options_)
        if (option.name == name) return &option;
    return nullptr;
}

bool Arguments::parse(const QStringList& arguments) {
    const QStringList args = arguments.mid(1);
    // An odd count means a name without its value. Refusing it here also keeps args[i + 1] within
    // the list.
    if (args.size() % 2 != 0) return false;
    for (qsizetype i = 0; i < args.size(); i += 2) {
        Option* option = find(args[i]);
        if (!option || option->given) return false;
        option->given = true;
        const QString& value = args[i + 1];
        if (option->text) {
            *option->text = value;
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok || number < option->minimum) return false;
            *option->number = number;
        }
    }
    // Both names must have been declared beforehand, since find gives null for an unknown one.
    for (const auto& [first, second] : exactlyOne_)
        if (find(first)->given == find(second)->given) return false;
    return true;
}

int Arguments::usage() const {
    std::fprintf(stderr, "Uso: %s %s\n", program_, usage_);
    return 2;
}

}  // namespace vt::bench

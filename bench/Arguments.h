#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace vt::bench {

// The command line of a benchmark: "--name value" pairs, each option declared
// beforehand with where its value goes. Anything else (an unknown option, a
// missing value, a number that is not one or is below its minimum, both or
// neither of an exactly-one pair) is refused and the usage printed.
//
//   QString file, dsn;
//   int repeat = 5;
//   vt::bench::Arguments args("veltrano-bench-hours",
//                             "(--file BASE.db | --dsn NOMBRE) [--repeat N]");
//   args.text("--file", file).text("--dsn", dsn).number("--repeat", repeat, 1);
//   args.exactlyOne("--file", "--dsn");
//   if (!args.parse(app.arguments())) return args.usage();
class Arguments {
  public:
    Arguments(const char* program, const char* usage);

    Arguments& text(const char* name, QString& into);
    Arguments& number(const char* name, int& into, int minimum);
    Arguments& exactlyOne(const char* first, const char* second);

    // Reads the program's arguments (the program's own name first).
    bool parse(const QStringList& arguments);
    // Prints the usage to the error output; gives the exit code for it.
    int usage() const;
    const char* program() const { return program_; }

  private:
    struct Option {
        QString name;
        QString* text = nullptr;
        int* number = nullptr;
        int minimum = 0;
        bool given = false;
    };
    Option* find(const QString& name);

    const char* program_;
    const char* usage_;
    std::vector<Option> options_;
    std::vector<std::pair<QString, QString>> exactlyOne_;
};

}  // namespace vt::bench

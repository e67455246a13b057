#pragma once

#include <QTextStream>

#include "forms/Prompter.h"

namespace zaq {

struct AppContext;
class ZaqIni;

// zaq --setup: asks on the terminal, in Spanish with the current value in brackets, what a first
// start needs: how the station is reached, the observatory's name and place, its data directories
// and whether this PC commands the station. zaq.cfg is written by the settings window's own save
// ("Guardar Configuración"), the serial device goes to zaq.ini. It is the program's prompter
// meanwhile: the save's question is answered yes, its warnings are printed.
class SetupDialogue final : public Prompter {
  public:
    SetupDialogue(QTextStream& in, QTextStream& out) : in_(in), out_(out) {}

    // The exit code: 0 when both files were written.
    int run(AppContext& app, const ZaqIni& ini);

    void warn(const QString& text) override { out_ << text << Qt::endl; }
    bool ask(const QString&) override { return true; }
    void reportError(const QString& text) override { out_ << text << Qt::endl; }

  private:
    // The answer, or the value in brackets for an empty line or the end of the input.
    QString answer(const QString& question, const QString& current);
    // Asked again until the answer is a whole or decimal number.
    QString askNumber(const QString& question, const QString& current);
    QString askChoice(const QString& question, const QString& current, const QStringList& choices);
    bool askYes(const QString& question, bool current);

    QTextStream& in_;
    QTextStream& out_;
};

}  // namespace zaq

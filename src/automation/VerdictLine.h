#pragma once

#include <QString>

namespace zaq {

class WeatherService;
struct MainForm;

// The main window's verdict at a glance: whether the roof may open and, if not, each reason with
// its value and limit; when the last live message came and how long ago; the roof order still
// pending. Drawn from the same reasons the network surfaces give.
class VerdictLine {
  public:
    VerdictLine(WeatherService& weather, MainForm& main) : weather_(weather), main_(main) {}

    void refresh();

    struct Verdict {
        bool permitted = false;
        // "Apertura permitida", "Apertura NO permitida: " and each reason, or the silence alone.
        QString text;
    };
    static Verdict verdictOf(const WeatherService& weather);
    // "Ultimo mensaje hh:mm:ss (hace 4 s)", or that none has come.
    static QString lastMessageText(const WeatherService& weather);

  private:
    void showVerdict();

    WeatherService& weather_;
    MainForm& main_;
};

}  // namespace zaq

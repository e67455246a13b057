#pragma once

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

  private:
    void showVerdict();
    void showLastMessage();

    WeatherService& weather_;
    MainForm& main_;
};

}  // namespace zaq

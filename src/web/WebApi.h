#pragma once

#include <functional>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace zaq {

class GraphStore;
class HistoryReader;

class Banner;
class SunCalculator;
class WeatherService;
struct ChartModel;
struct Configuration;
struct MainForm;
struct StationExtremes;

// The web page's routes, read-only and fixed: the page's own files, compiled into the program,
// the JSON of the observatory now and of the 24-hour charts, and the pictures the program
// publishes, by their fixed names. Nothing in a path becomes a file name.
class WebApi {
  public:
    struct Deps {
        WeatherService& weather;
        const MainForm& main;  // the outputs, as the main window shows them
        const SunCalculator& sun;
        const StationExtremes& extremes;
        const ChartModel& charts;
        const GraphStore& store;  // which minutes hold readings
        const Banner& banner;         // the sky word
        const Configuration& config;  // where the pictures are published
        // The archive's reader while the archive is kept, else null.
        std::function<HistoryReader*()> history = [] { return nullptr; };
    };

    struct Reply {
        int status = 200;
        QByteArray contentType;
        QByteArray body;
    };

    explicit WebApi(const Deps& deps) : d_(deps) {}

    Reply get(const QString& path) const;
    // /api/v1/current: the verdict and its reasons, the roof and a pending order, the station
    // heard or silent with the last message's time and age, every reading with its unit and the
    // station's day extremes, the sun, the sky word, the outputs and the pictures published.
    QJsonObject current() const;
    // /api/v1/graphs: the six 24-hour charts, minute by minute, newest first.
    QJsonObject graphs() const;
    // /api/v1/safety: the unattended verdict as INDI's Weather Safety Proxy reads it from a URL.
    QJsonObject safety() const;

  private:
    QJsonObject readings() const;
    QJsonArray pictures() const;
    Reply picture(const QString& name) const;
    QByteArray graphsAnswer() const;

    Deps d_;
    mutable QByteArray graphsAnswer_;
    mutable int graphsAnswerRevision_ = 0;
};

}  // namespace zaq

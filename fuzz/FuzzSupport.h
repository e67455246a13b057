/*
 * Gives a fuzzer a whole AppContext whose outside world is replaced: a clock stuck at one moment,
 * a headless prompter, and stubs that never ping, sound, shut down, draw charts or reach a camera.
 * Its files live in a QTemporaryDir that is removed with the object. Members are built in
 * declaration order, so the directory exists before `app` reads its path, and every stub exists
 * before `app` is given it. After construction, `keepFilesInside` points the configured
 * directories into the same directory.
 */
#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "core/AppContext.h"
#include "core/HeadlessPrompter.h"

namespace zaq::fuzz {

// The program's state on a clock that stands still, with its files in a temporary directory.
struct FuzzProgram {
    // Every call gives the same moment, so a run with the same input sees the same time; `tickMs`
    // gives 1 on every call.
    struct StillClock final : Clock {
        QDateTime now() const override { return QDateTime(QDate(2015, 3, 31), QTime(23, 58)); }
        qint64 tickMs() const override { return 1; }
    };
    struct NoPinger final : Pinger {
        bool ping(const QString&) override { return false; }
    };
    struct NoSound final : SoundPlayer {
        void beep(int, int) override {}
        bool play(const QString&) override { return false; }
    };
    struct NoShutdown final : SystemShutdown {
        void shutDown() override {}
    };
    struct NoPictures final : ChartPictures {
        QImage chartImage(const ChartModel&, ChartModel::Position) override { return {}; }
    };
    // Every camera request fails at once.
    struct NoCameras final : HttpClient {
        // `done` runs before `get` returns, with an empty reply, and the returned Abort is
        // default-built.
        Abort get(const HttpRequest&, Done done) override {
            done({});
            return {};
        }
    };

    // The initializer reads `dir.path()` and the stubs by reference; that holds only because they
    // are declared above `app`.
    FuzzProgram()
        : app({clock, prompter, pinger, sound, pictures, shutdown, cameras},
              {dir.path() + u'/', {}}) {
        keepFilesInside();
    }
    void keepFilesInside() {
        const QString inside = dir.path() + u'/';
        // Data, graphs, captures and the camera's output file all go to the temporary directory,
        // with a trailing slash.
        app.config.graphsDirectory = app.config.dataDirectory = inside;
        app.config.capturesDirectory = app.config.cameraOutputFile = inside;
    }
    QString path(const char* name) const { return dir.path() + u'/' + QLatin1String(name); }
    // The fuzzer's input as the named file of the program's directory.
    void writeInput(const char* name, const std::uint8_t* data, std::size_t size) const {
        QFile file(path(name));
        // WriteOnly truncates an earlier file of the same name, so each run reads only its own
        // bytes.
        file.open(QIODevice::WriteOnly);
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }

    // Declared first: `app` is built from its path.
    QTemporaryDir dir;
    StillClock clock;
    HeadlessPrompter prompter;
    NoPinger pinger;
    NoSound sound;
    NoPictures pictures;
    NoShutdown shutdown;
    NoCameras cameras;
    // Declared last, after everything its constructor is given.
    AppContext app;
};

}  // namespace zaq::fuzz

/*
 * Imports station history into the archive. `run` expands the given paths into files and reads
 * each one by its name into MinuteRows: monthly tables, datalogger tables, or a 1440-record graph
 * store. It writes the rows in batches, then recomputes nights and summaries over every night and
 * second the rows touched. The summary and progress counters are members shared by every step, and
 * `bad` and `report` are how counts and messages leave. A bad line or file is counted and skipped;
 * only a failed archive write stops the run.
 */
#include "history/HistoryImport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>

#include "formats/UserNumber.h"
#include "graphs/GraphRecord.h"
#include "history/Archive.h"
#include "history/NightStats.h"

namespace zaq {
namespace {

using V = MinuteValue;

// The whole name must match: two digits, underscore, four digits, ".txt", so "zaq_3_2015.txt" is
// passed over in a folder.
const QRegularExpression kMonthlyName(QStringLiteral("^zaq_\\d\\d_\\d{4}\\.txt$"));
const QRegularExpression kDataLogName(QStringLiteral("^DataLog_\\d\\d_\\d{4}\\.txt$"));
const QString kGraphStoreName = QStringLiteral("zaqgraf.hex");
// Rows per `insertMinutes` call in `store`; 12000 rows go as 5000, 5000 and 2000.
constexpr int kBatch = 5000;
// Unforced progress reports are at least this many milliseconds apart; see `report`.
constexpr qint64 kReportEveryMs = 200;

// `historyFiles` uses this to pick files in a folder, and `readFile` uses it to reject a file
// named directly.
bool importable(const QString& name) {
    return kMonthlyName.match(name).hasMatch() || kDataLogName.match(name).hasMatch() ||
           name == kGraphStoreName;
}

// The columns of each table after its date and time, as the values they hold.
const std::vector<V> kMonthlyColumns = {
    V::RainSensor, V::Cloud,          V::PressureSea,   V::PressureStation, V::RainDay,
    V::RainTotal,  V::SolarRadiation, V::SkyBrightness, V::Temperature,     V::Humidity,
    V::DewPoint,   V::ThermalWind,    V::WindMean10,    V::WindMax,         V::WindDirection,
    V::Supply,     V::Permitted,      V::SkyTemperature};
// 14 values, so a datalogger line has 16 fields; the monthly table's 18 give 20. `readTable`
// rejects a line with any other count.
const std::vector<V> kDataLogColumns = {
    V::RainSensor,     V::Cloud,         V::PressureSea,   V::RainDay,  V::RainTotal,
    V::SolarRadiation, V::SkyBrightness, V::Temperature,   V::Humidity, V::DewPoint,
    V::WindMean10,     V::WindMean,      V::WindDirection, V::Supply};

// A table's fields are read in place: a year of them through QByteArray copies took seconds.
using Field = std::string_view;

// The fields are views into `line` and stay valid only while its bytes do. "a\t\tb" gives three
// fields, the middle one empty, and an empty line gives one empty field. The vector is cleared and
// reused so that each line does not allocate again.
void split(Field line, char separator, std::vector<Field>& fields) {
    fields.clear();
    for (std::size_t at = 0;;) {
        const std::size_t end = line.find(separator, at);
        fields.push_back(line.substr(at, end == Field::npos ? Field::npos : end - at));
        if (end == Field::npos) {
            return;
        }
        at = end + 1;
    }
}

// Whole numbers separated by one character: "05/03/2015", "9:05:00".
std::optional<std::array<int, 3>> threeNumbers(Field text, char separator) {
    std::vector<Field> parts;
    split(trimmedBytes(text), separator, parts);
    std::array<int, 3> numbers{};
    bool ok = parts.size() == 3;
    for (std::size_t i = 0; ok && i < 3; ++i) {
        const Field part = trimmedBytes(parts[i]);
        const auto [stop, error] =
            std::from_chars(part.data(), part.data() + part.size(), numbers[i]);
        // The whole part must be digits: "9a" stops early and fails, and an empty part fails.
        // "05/03/2015" gives {5, 3, 2015}, and "9:05" has two parts and fails.
        ok = !part.empty() && error == std::errc() && stop == part.data() + part.size();
    }
    return ok ? std::optional(numbers) : std::nullopt;
}

// The UTC seconds of a table's date and time; empty when either is not one. Read by hand: a
// year of minutes through QDate::fromString would take seconds.
std::optional<qint64> moment(Field date, Field time) {
    const auto d = threeNumbers(date, '/');
    const auto t = threeNumbers(time, ':');
    if (!d || !t) {
        return std::nullopt;
    }
    // The table writes day/month/year, so "05/03/2015" is QDate(2015, 3, 5). An impossible day
    // such as 31/02 makes the date invalid and the moment empty.
    const QDate day((*d)[2], (*d)[1], (*d)[0]);
    const QTime clock((*t)[0], (*t)[1], (*t)[2]);
    return day.isValid() && clock.isValid() ? std::optional<qint64>(utcSeconds(day, clock))
                                            : std::nullopt;
}

// A monthly table written every fifth minute holds five-minute means.
void setSpans(std::vector<MinuteRow>& rows) {
    // A gap of 270 to 330 s counts as five minutes, and anything else as one. Each row takes the
    // gap to the row before it, the first row takes the gap to the second, and a lone row gets 60.
    // For rows at 0, 300 and 360 the spans are 300, 300 and 60. Only rows that were kept count, so
    // a skipped line between two five-minute rows makes a 600 s gap and a span of 60.
    const auto span = [](qint64 gap) { return gap >= 270 && gap <= 330 ? 300 : 60; };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const qint64 gap = i > 0             ? rows[i].t - rows[i - 1].t
                           : rows.size() > 1 ? rows[1].t - rows[0].t
                                             : 60;
        rows[i].span = span(gap);
    }
}

}  // namespace

// A path that is not a folder passes through unchecked, even one that does not exist or is of
// another kind; `readFile` reports those. Folders are not searched below their own files.
QStringList historyFiles(const QStringList& paths) {
    QStringList files;
    for (const QString& path : paths) {
        if (!QFileInfo(path).isDir()) {
            files << path;
            continue;
        }
        const QDir dir(path);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            if (importable(name)) {
                files << dir.filePath(name);
            }
        }
    }
    return files;
}

QString progressText(const HistoryImport::Progress& p) {
    constexpr int kWidth = 20;
    // With no bytes to import the bar shows full. For 250 of 1000 bytes, done is 0.25 and 5 of 20
    // marks are filled.
    const double done = p.bytes > 0 ? double(p.bytesDone) / double(p.bytes) : 1.0;
    const int filled = static_cast<int>(done * kWidth);
    const qint64 rate = p.elapsedMs > 0 ? p.rows * 1000 / p.elapsedMs : 0;
    // The time left scales the elapsed time by the part still to do: 4000 ms at half done gives 4
    // s. Nothing done gives 0.
    const qint64 left = done > 0 ? qint64(p.elapsedMs * (1 - done) / done / 1000) : 0;
    return QStringLiteral("[%1%2] %3/%4 ficheros, %5 filas, %6 filas/s, quedan %7 s")
        .arg(QString(filled, u'#'), QString(kWidth - filled, u'-'))
        .arg(p.file)
        .arg(p.files)
        .arg(p.rows)
        .arg(rate)
        .arg(left);
}

QString summaryText(const HistoryImport::Summary& s) {
    return QStringLiteral(
               "Importados %1 ficheros: %2 filas leidas, %3 nuevas en el archivo, %4 "
               "ya estaban; %5 lineas erroneas saltadas")
        .arg(s.files)
        .arg(s.read)
        .arg(s.added)
        .arg(s.read - s.added)
        .arg(s.bad);
}

HistoryImport::Summary HistoryImport::run(const QStringList& paths) {
    clock_.start();
    const QStringList files = historyFiles(paths);
    progress_.files = static_cast<int>(files.size());
    for (const QString& file : files) {
        // All sizes are summed before reading so that the progress fraction has its total from the
        // first report.
        progress_.bytes += QFileInfo(file).size();
    }
    for (const QString& file : files) {
        ++progress_.file;
        // Kept so that the file can be judged afterwards by whether reading it raised bad counts.
        const qint64 badBefore = summary_.bad;
        std::vector<MinuteRow> rows = readFile(file);
        summary_.read += static_cast<qint64>(rows.size());
        // A failed write ends the run at once: later files are not read and nights are not
        // recomputed.
        if (!store(rows)) {
            summary_.failed = true;
            return summary_;
        }
        // A file that could not be read at all is not one imported.
        summary_.files += rows.empty() && summary_.bad > badBefore ? 0 : 1;
        progress_.bytesDone += QFileInfo(file).size();
        report(false);
    }
    // `newest_ >= oldest_` holds only once a row has been stored, because the two start at the
    // extremes. The summary range ends one second past the newest row. If `updateNights` fails,
    // the summaries are not attempted.
    if (!p_.archive.updateNights(nights_) ||
        (newest_ >= oldest_ && !p_.archive.updateSummaries(oldest_, newest_ + 1))) {
        p_.say(QStringLiteral("No se calculan las noches: ") + p_.archive.error());
        summary_.failed = true;
    }
    // Forced, so the final counts are reported even within 200 ms of the last report.
    report(true);
    return summary_;
}

std::vector<MinuteRow> HistoryImport::readFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    std::vector<MinuteRow> rows = name == kGraphStoreName               ? readGraphStore(path)
                                  : kMonthlyName.match(name).hasMatch() ? readTable(path, false)
                                  : kDataLogName.match(name).hasMatch() ? readTable(path, true)
                                                                        : std::vector<MinuteRow>();
    // A name of another kind yields no rows and one bad count, which `run` then does not count as
    // a file.
    if (!importable(name)) {
        bad(path, QStringLiteral("no es una tabla mensual, zaqgraf.hex ni DataLog_"));
    }
    for (MinuteRow& row : rows) {
        // Without a site, the sun altitude stays unknown as the readers left it.
        if (p_.site) {
            row[V::SunAltitude] = sunAltitudeAt(localTime(row.t), *p_.site);
        }
    }
    return rows;
}

// Date, time and the columns of the table, tab-separated, decimal commas; the header skipped.
std::vector<MinuteRow> HistoryImport::readTable(const QString& path, bool datalog) {
    // An unopenable file gives one bad count and no rows.
    std::vector<MinuteRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        bad(path, file.errorString());
        return rows;
    }
    const std::vector<V>& columns = datalog ? kDataLogColumns : kMonthlyColumns;
    // The whole file is read once, and every Field below points into `text`, which outlives the
    // loop.
    const QByteArray text = file.readAll();
    std::vector<Field> fields;
    int number = 0;
    for (Field rest(text.constData(), std::size_t(text.size())); !rest.empty();) {
        const std::size_t newline = rest.find('\n');
        const Field line = trimmedBytes(rest.substr(0, newline));
        // A last line without a newline is still read, and the loop ends when nothing is left.
        rest.remove_prefix(newline == Field::npos ? rest.size() : newline + 1);
        // Every line is counted, blank ones too, so "path:number" points at the line in the file.
        ++number;
        // The first line is taken as the header without looking at it.
        if (number == 1 || line.empty()) {
            continue;
        }
        split(line, '\t', fields);
        MinuteRow row;
        // Datalogger records cover ten minutes. Monthly rows start at one minute until `setSpans`
        // sees their gaps.
        row.span = datalog ? 600 : 60;
        const std::optional<qint64> at =
            fields.size() == 2 + columns.size() ? moment(fields[0], fields[1]) : std::nullopt;
        bool ok = at.has_value();
        // The loop stops at the first value that does not parse, and the whole line is then
        // dropped.
        for (std::size_t i = 0; ok && i < columns.size(); ++i) {
            const auto v = parseUserDecimal(fields[i + 2]);
            ok = v.has_value();
            row[columns[i]] = v.value_or(kUnknown);
        }
        if (!ok) {
            bad(QStringLiteral("%1:%2").arg(path).arg(number), QStringLiteral("linea no valida"));
            continue;
        }
        row.t = *at;
        if (!datalog) {
            // "Riesgo" is 1 when the limits forbid opening.
            row[V::Permitted] = row[V::Permitted] > 0 ? 0 : 1;
        }
        rows.push_back(row);
    }
    if (!datalog) {
        setSpans(rows);
    }
    return rows;
}

// Every minute of the store that holds a reading; the zero-filled minutes of a fresh store
// are no readings.
std::vector<MinuteRow> HistoryImport::readGraphStore(const QString& path) {
    // A store of any size but exactly 1440 records, one per minute of a day, is rejected whole.
    std::vector<MinuteRow> rows;
    QFile file(path);
    constexpr qint64 kSize = 1440 * sizeof(GraphRecord);
    if (!file.open(QIODevice::ReadOnly) || file.size() != kSize) {
        bad(path, QStringLiteral("no es un zaqgraf.hex de %1 bytes").arg(kSize));
        return rows;
    }
    const QByteArray bytes = file.readAll();
    for (int i = 0; i < 1440; ++i) {
        GraphRecord r;
        // Copied out rather than cast in place, since a record inside the byte array need not be
        // aligned for GraphRecord.
        std::memcpy(&r, bytes.constData() + i * sizeof(GraphRecord), sizeof r);
        if (!hasReading(r)) {
            continue;
        }
        MinuteRow row = minuteRowOf(
            r, {r.windDirection, kUnknown, kUnknown, kUnknown, false, false, false, kUnknown});
        // `minuteRowOf` turns the false flags into 0, which would read as a verdict, so the
        // store's rows get unknown instead.
        for (const V unknown : {V::Permitted, V::SafeUnattended, V::RoofOpen}) {
            row[unknown] = kUnknown;
        }
        rows.push_back(row);
    }
    return rows;
}

bool HistoryImport::store(std::vector<MinuteRow>& rows) {
    // Each batch is copied out of `rows`. When a batch fails, earlier batches stay in the archive
    // and their additions stay counted.
    for (std::size_t from = 0; from < rows.size(); from += kBatch) {
        const std::vector<MinuteRow> batch(
            rows.begin() + static_cast<std::ptrdiff_t>(from),
            rows.begin() + static_cast<std::ptrdiff_t>(std::min(rows.size(), from + kBatch)));
        const auto added = p_.archive.insertMinutes(batch, false);
        if (!added) {
            p_.say(QStringLiteral("No se escribe en el archivo: ") + p_.archive.error());
            return false;
        }
        summary_.added += *added;
        // Counts rows sent, including those already in the archive.
        progress_.rows += static_cast<qint64>(batch.size());
        for (const MinuteRow& row : batch) {
            // Every night and the time range touched are gathered for the recomputation at the end
            // of `run`.
            nights_.insert(nightOf(row.t));
            oldest_ = std::min(oldest_, row.t);
            newest_ = std::max(newest_, row.t);
        }
        report(false);
    }
    return true;
}

void HistoryImport::bad(const QString& where, const QString& why) {
    // Each call adds one to the bad count, whether it is about a line or a whole file.
    ++summary_.bad;
    p_.say(where + QStringLiteral(": ") + why + QStringLiteral(", se salta"));
}

void HistoryImport::report(bool force) {
    progress_.elapsedMs = clock_.elapsed();
    // `lastReportMs_` starts at -1, so the first unforced report comes once 199 ms have passed.
    if (force || progress_.elapsedMs - lastReportMs_ >= kReportEveryMs) {
        lastReportMs_ = progress_.elapsedMs;
        if (p_.progress) {
            p_.progress(progress_);
        }
    }
}

}  // namespace zaq

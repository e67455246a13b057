/*
 * Passes each hook that the station link, the timers and the modules call on to the matching
 * member of the application context. It keeps no state of its own beyond two optional listeners.
 * Most methods are a single call, and a few make several calls in a fixed order.
 * runPeriodicProcessing adds the archive and headless-status steps after the periodic work.
 */
#include "core/ProgramWiring.h"

#include "core/AppContext.h"
#include "core/HeadlessStatus.h"
#include "graphs/ChartRedraw.h"

namespace zaq {

std::optional<double> ProgramWiring::expectedClearSkyRadiation(const QDateTime& local) {
    return app_.sun.expectedClearSkyRadiation(local);
}
// The files of each periodic processing, in their order.
void ProgramWiring::writePeriodicFiles() {
    app_.dataTables.writeCurrentDataFile();
    app_.easyWeather.writeEasyWeatherFile();
    app_.clarity.writeClarityFile();
}
void ProgramWiring::feedStationBytes(const QByteArray& bytes) {
    // The byte count is narrowed to int for the dispatcher.
    app_.dispatcher.feedStationBytes(bytes.constData(), static_cast<int>(bytes.size()));
}
void ProgramWiring::selectSkyRange(int item) {
    app_.graphsActions.RGCieloClick(item);
}

void ProgramWiring::showSeaPressure() {
    app_.livePanel.showSeaPressure();
}
void ProgramWiring::showAbsolutePressure() {
    app_.livePanel.showAbsolutePressure();
}
void ProgramWiring::refreshLivePanel() {
    app_.livePanel.refreshLivePanel();
}
void ProgramWiring::evaluateSafety() {
    // The roof watch is updated right after each evaluation as well as on its one-second tick, so
    // it works on the new evaluation without waiting for the tick.
    app_.safetyEvaluation.evaluateLiveData();
    app_.roofWatch.update();
}
void ProgramWiring::writeFiveSecondLine() {
    app_.dataTables.writeFiveSecondLine();
}
void ProgramWiring::runPeriodicProcessing() {
    // A false result ends the call here, and neither the minute listener nor the status line runs.
    if (!app_.periodic.runPeriodicProcessing()) {
        return;
    }
    // The archive listener runs before the status line. Either listener may be unset, and is then
    // skipped.
    if (minuteListener_) {
        minuteListener_();
    }
    if (statusListener_) {
        // Taking the worst lateness begins a new interval, so each line covers the pump since the
        // previous line.
        statusListener_(headlessStatusLine(
            app_.clock.now(), app_.mainForm, SafetyEvaluation::reasons(app_.safety, app_.readings),
            app_.supervisor.safeAgainAt(), app_.timers.takeWorstPumpLatenessMs()));
    }
}
void ProgramWiring::saveGraphFile() {
    app_.graphStore.saveGraphFile();
}
void ProgramWiring::writeRainSummary() {
    app_.rainSummary.writeRainSummary();
}

void ProgramWiring::refillFromDayRecord(int block, const BlockRecord& record, int refMinuteOfDay) {
    app_.graphStore.refillFromDayRecord(block, record, refMinuteOfDay);
}

void ProgramWiring::redrawGraphs() {
    // Qualified with zaq:: so that the free function is called; unqualified, the name would find
    // this member.
    zaq::redrawGraphs(app_.graphStore, app_.chartModel);
}
void ProgramWiring::activateThermalCloudSeries() {
    // Only the series flag is set; nothing is redrawn here.
    app_.chartModel.thermalCloud().active = true;
}
void ProgramWiring::writeWebTemplates() {
    app_.webTemplates.writeMeteoclimaticTemplate();
    app_.webTemplates.writeAwekasTemplate();
}
float ProgramWiring::monthStartRainTotalMm() const {
    return app_.monthYearExtremes.monthStartRainMm;
}
void ProgramWiring::updateExtremes() {
    app_.extremesFile.updateExtremesWhenDue();
}
void ProgramWiring::applyStationExtremes(const char* message) {
    app_.dailyExtremes.applyStationExtremes(message);
}
void ProgramWiring::writeCurrentDataFile() {
    // The same write as the first step of writePeriodicFiles, here for the station link on its
    // own.
    app_.dataTables.writeCurrentDataFile();
}
void ProgramWiring::showSunAltitude() {
    app_.sun.showSunAltitude();
}
void ProgramWiring::initGraphStore() {
    app_.graphStore.initGraphStore();
}
void ProgramWiring::writeMonthlyDataLine() {
    app_.dataTables.writeMonthlyDataLine();
}
void ProgramWiring::handleDumpMessage(const QByteArray& text) {
    app_.dataLogDecoder.handleDumpMessage(text);
}
void ProgramWiring::settleLinkSpeed() {
    app_.datalogger.settleSpeed();
}
void ProgramWiring::showVerdict() {
    app_.verdictLine.refresh();
}
void ProgramWiring::refreshSummary() {
    app_.summaryActions.Timer1Timer();
}
bool ProgramWiring::automationConnected() const {
    return app_.weather.automationConnected();
}
bool ProgramWiring::writeBanner() {
    // The banner's file name is fixed here. A false result makes the 60-second tick stop before
    // the chart images and the data line.
    return app_.banner.writeBanner(QStringLiteral("baner-b.jpg"));
}
void ProgramWiring::writeChartImages() {
    app_.chartImages.writeChartImages();
}
// The single-board cameras first, then the video server.
void ProgramWiring::startCameraCycles() {
    app_.singleBoard.startMinute();
    app_.ipVideo.startMinute();
}
void ProgramWiring::captureByte(unsigned char byte) {
    app_.wdFeed.captureByte(byte);
}
void ProgramWiring::weatherDisplaySendCheck() {
    app_.wdFeed.weatherDisplaySendCheck();
}
void ProgramWiring::commandSent(const QByteArray& text) {
    // Each sent command is passed to the roof watch.
    app_.roofWatch.orderSent(text);
}
void ProgramWiring::startWeatherDisplayFeed() {
    app_.wdFeed.startWeatherDisplayFeed();
}

}  // namespace zaq

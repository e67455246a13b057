/*
 * Drives the program's Qt windows against the app model held in a TestContext. Each test sets
 * plain form data such as `t.app.mainForm.PTecho.text`, calls `refresh()` so the widgets take it
 * up, finds the widgets by the text they show, then acts on them and checks that the edits reach
 * the forms again. The fixture prepares the main and settings windows before each test. Later
 * tests run a real event loop, move a loopback web page that they probe with curl, and send a test
 * notification through apprise. Most tests save a screenshot of what they checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

#include "core/ServiceHost.h"
#include "core/WindowConstruction.h"
#include "core/WindowedApplication.h"
#include "formats/Jpeg.h"
#include "formats/NumberFormat.h"
#include "support/StationText.h"
#include "support/TestContext.h"
#include "views/Screenshot.h"
#include "windows/ChartView.h"
#include "windows/GraphsWindow.h"
#include "windows/MainWindow.h"
#include "windows/MessagesWindow.h"
#include "windows/PrompterView.h"
#include "windows/SettingsWindow.h"
#include "windows/SummaryWindow.h"

namespace zaq::test {
namespace {

// Searches every descendant, not only direct children, and returns the first label whose text
// matches exactly. It returns nullptr when none does, so callers assert on the result before using
// it.
QLabel* labelShowing(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return label;
        }
    }
    return nullptr;
}

// Every test gets a fresh TestContext. The constructor runs the construction steps for the main
// and settings windows on `t.app` before the test body, then calls `keepFilesInside`.
class ViewTest : public ::testing::Test {
  protected:
    ViewTest() {
        WindowConstruction construction(t.app);
        construction.constructMainWindow();
        construction.constructSettingsWindow();
        t.keepFilesInside();
    }
    // Members are initialized before the constructor body runs, so `t` is ready when the
    // constructor uses `t.app`.
    TestContext t;
};

TEST_F(ViewTest, MainWindowDrawsItsFormAndIgnoresClose) {
    MainWindow window(t.app);
    window.resize(900, 600);
    window.refresh();
    ASSERT_TRUE(window.isVisible());
    // The frame offers no close button for the main window.
    EXPECT_FALSE(window.windowFlags() & Qt::WindowCloseButtonHint);
    t.app.mainForm.PTecho.text = "Obs. Cerrado";
    t.app.mainForm.LRx.fontColour = colours::red;
    // Form changes reach the widgets only through `refresh()`, so the new texts and colours need a
    // second call.
    window.refresh();
    QLabel* roof = labelShowing(window, "Obs. Cerrado");
    ASSERT_NE(roof, nullptr);
    QLabel* rx = labelShowing(window, "Rx");
    ASSERT_NE(rx, nullptr);
    // `colours::red` must reach the label's palette as pure red.
    EXPECT_EQ(rx->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // The window refuses the close event, so `close()` returns false and the form still counts the
    // window as visible.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(t.app.mainForm.window.visible);
    EXPECT_FALSE(window.grab().isNull());
    screenshot(window, "main-window");
}

TEST_F(ViewTest, ButtonsCallTheLogicAndTheFormShowsTheOtherWindows) {
    MainWindow window(t.app);
    window.refresh();
    // Clicks every button labelled "Ajustes". The result is read from the settings form's visible
    // flag, because no settings widget exists in this test.
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Ajustes") {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }
    EXPECT_TRUE(t.app.settingsForm.window.visible);
}

TEST_F(ViewTest, SettingsWindowShowsTheFieldsAndHandsEditsBack) {
    SettingsWindow window(t.app);
    // The form's `show` only marks it visible. The widget follows at `refresh()`, which is why
    // `isVisible` holds after it.
    t.app.settingsForm.window.show();
    window.adjustSize();
    window.refresh();
    ASSERT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowTitle().startsWith("Configuración v: "));
    QLineEdit* address = nullptr;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // The address edit is found by its default value. If several edits match, the last one
        // wins.
        if (edit->text() == "255.100.20.15") {
            address = edit;
        }
    }
    ASSERT_NE(address, nullptr);
    address->clear();
    // `keyClicks` types one character at a time and each edit goes back to the form, so the form
    // ends up holding the whole typed string.
    QTest::keyClicks(address, "10.0.0.9");
    EXPECT_EQ(t.app.settingsForm.EDirCOR.text, "10.0.0.9");
    QCheckBox* master = nullptr;
    for (QCheckBox* box : window.findChildren<QCheckBox*>()) {
        if (box->text() == "PC Master") {
            master = box;
        }
    }
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->isChecked());
    // The box starts checked, so one click unchecks it and the form's flag follows.
    master->click();
    EXPECT_FALSE(t.app.settingsForm.CBmaster.checked);
    screenshot(window, "settings-window");
    // A key on the master box may have toggled it: a warning.
    QTest::keyClick(master, Qt::Key_Space);
    // The warning lands in the list kept by `t.prompter`, not in a dialog, so no box blocks the
    // test.
    EXPECT_TRUE(
        t.prompter.warnings.contains("PC Master modificado desde teclado. Verifique su estado."));
    // Closing only hides it.
    window.close();
    EXPECT_FALSE(t.app.settingsForm.window.visible);
}

// Each field of the configuration table that has a caption stands beside it.
TEST_F(ViewTest, SettingsFieldsStandBesideTheirCaptions) {
    // A reference lets the captions table write placeholders straight into the app's form before
    // any window exists.
    SettingsForm& f = t.app.settingsForm;
    const std::vector<std::pair<Edit*, QString>> captions = {
        {&f.EPuerto, "Puerto Serie: "}, {&f.EDirCOR, "Estacion en IP:"},
        {&f.EPuertoEth, "Port"},        {&f.ETiempoJpg, "min."},
        {&f.Eident, "Estación:"},       {&f.EUserPI, "User:"},
        {&f.EPassPI, "Pass:"},          {&f.EjpgPI, "Fich.Salida:"},
        {&f.EHorasTU, "Hora UTC+"}};
    // Each field gets its own placeholder, "campo-0" up to "campo-8", so its edit can be found by
    // text whatever the layout order.
    for (std::size_t i = 0; i < captions.size(); ++i) {
        captions[i].first->text = QString("campo-%1").arg(i);
    }
    // The window is built after the placeholders are set, so its refresh shows them.
    SettingsWindow window(t.app);
    window.refresh();
    for (std::size_t i = 0; i < captions.size(); ++i) {
        QLineEdit* edit = nullptr;
        for (QLineEdit* candidate : window.findChildren<QLineEdit*>()) {
            if (candidate->text() == QString("campo-%1").arg(i)) {
                edit = candidate;
            }
        }
        // The failure message names the expected caption, which tells which field went missing.
        ASSERT_NE(edit, nullptr) << captions[i].second.toStdString();
        // A password stands in one row with its "Ver", which shows it.
        QWidget* field = edit;
        // A secret field sits in a container together with a QToolButton. A click on that button
        // switches the echo mode to Normal, and the form row's field is the container, not the
        // edit.
        if (captions[i].first->secret) {
            EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
            auto* reveal = edit->parentWidget()->findChild<QToolButton*>();
            ASSERT_NE(reveal, nullptr);
            reveal->click();
            EXPECT_EQ(edit->echoMode(), QLineEdit::Normal);
            field = edit->parentWidget();
        }
        // The caption is the row label of the QFormLayout that holds the field. `labelForField`
        // gives the widget in that row's label column.
        auto* form = qobject_cast<QFormLayout*>(field->parentWidget()->layout());
        ASSERT_NE(form, nullptr);
        auto* caption = qobject_cast<QLabel*>(form->labelForField(field));
        ASSERT_NE(caption, nullptr) << captions[i].second.toStdString();
        EXPECT_EQ(caption->text(), captions[i].second);
    }
}

TEST_F(ViewTest, MainWindowBeforeAndAfterLiveMessagesFitsALaptopScreen) {
    MainWindow window(t.app);
    window.refresh();
    // The size hint must fit a 1366 x 740 screen even before any data arrives.
    EXPECT_LE(window.sizeHint().width(), 1366);
    EXPECT_LE(window.sizeHint().height(), 740);
    window.resize(1366, 740);
    window.refresh();
    screenshot(window, "main-before-data");
    // The limits are tight enough that the example readings break the wind limit of 40. Setting it
    // to 250 later, together with the new supervisor rules, lets opening be permitted.
    ClosingLimits& l = t.app.config.limits;
    l.rainPercent = 30;
    l.cloudPercent = 50;
    l.skyMagnitude = 18.0f;
    l.windKmh = 40;
    l.meanWindKmh = 250;
    l.thermalWindKmh = 250;
    l.supplyVolts = 11.0f;
    // A control string is fed first, then two data messages with field 1 replaced by "AE", then
    // one more reply string.
    t.feed("(Son2215)(Sof0630)(S009)");
    t.feed(withField(exampleDataMessage(), 1, "AE"));
    t.feed(withField(exampleDataMessage(), 1, "AE"));
    t.feed("(>101 -18.4)");
    // `verdictLine.refresh` writes the verdict into `LVeredicto`. Only the window refresh after it
    // copies that text to a label.
    t.app.verdictLine.refresh();
    window.refresh();
    // Readings are shown with a decimal comma, as in "13,8".
    EXPECT_NE(labelShowing(window, "13,8"), nullptr);
    // The verdict label is found by whatever text the form holds, so only its opening words are
    // checked.
    QLabel* verdict = labelShowing(window, t.app.mainForm.LVeredicto.text);
    ASSERT_NE(verdict, nullptr);
    EXPECT_TRUE(verdict->text().startsWith("Apertura NO permitida: "))
        << verdict->text().toStdString();
    EXPECT_NE(labelShowing(window, "Obs. Abierto"), nullptr);
    QLabel* wind = labelShowing(window, "Anemometro Km/h:");
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    // An automation client said Connected = true: "COM" turns green at the next pump tick.
    t.app.weather.setConnected(true);
    t.app.link.pumpTick();
    window.refresh();
    QLabel* com = labelShowing(window, "COM");
    ASSERT_NE(com, nullptr);
    // `QColor(0, 128, 0)` is Qt's plain green, distinct from the pure red used for broken limits.
    EXPECT_EQ(com->palette().color(QPalette::WindowText), QColor(0, 128, 0));
    EXPECT_EQ(com->toolTip(), "En verde: zaq.Weather.Connected = true");
    screenshot(window, "main-after-data");
    // Within every limit: the line turns green (no reopening delay for this picture).
    t.app.supervisor.setRules({0, 60});
    // With the wind limit raised to 250, the next message breaks no limit.
    l.windKmh = 250;
    t.feed(withField(exampleDataMessage(), 1, "AE"));
    t.app.verdictLine.refresh();
    window.refresh();
    EXPECT_NE(labelShowing(window, "Apertura permitida"), nullptr);
    QApplication::processEvents();  // the layout's pass for the new texts
    screenshot(window, "main-permitted");
}

// The summary shows the main window's texts as displayed, the sky word once a banner has chosen
// one, and closing it brings the main window back.
// The windows as the program shows them, in a running loop: the window system closes the
// summary while the main window is hidden, and the program goes on with the main window back.
TEST_F(ViewTest, ClosingTheSummaryNeverEndsTheProgram) {
    // These are the rules the running program uses. Qt's quit-on-last-window default is restored
    // at the end so later tests in this process do not inherit the change.
    applyWindowedApplicationRules();
    MainWindow main(t.app);
    SummaryWindow summary(t.app.summaryForm, t.app.summaryActions);
    main.refresh();
    // The banner button hides the main window and shows the summary, as the asserts below confirm.
    t.app.actions.BCartelClick();
    main.refresh();
    summary.refresh();
    ASSERT_FALSE(main.isVisible());
    ASSERT_TRUE(summary.isVisible());
    // After 300 ms the window system closes the summary; after 1500 ms the loop is ended with code
    // 7. `exec` returns 7 only if the loop survived the summary's close.
    QTimer::singleShot(300, [&] { summary.windowHandle()->close(); });
    QTimer::singleShot(1500, [] { QCoreApplication::exit(7); });
    EXPECT_EQ(QCoreApplication::exec(), 7) << "the loop ended when the summary closed";
    EXPECT_FALSE(summary.isVisible());
    EXPECT_TRUE(main.isVisible());
    QGuiApplication::setQuitOnLastWindowClosed(true);
}

TEST_F(ViewTest, SummaryWindowBeforeAndAfterDataAndItsCloseBox) {
    SummaryWindow window(t.app.summaryForm, t.app.summaryActions);
    t.app.actions.BCartelClick();
    // The one-second tick fills the summary from the current state, which has no data yet.
    t.app.timers.tick1s();
    window.refresh();
    ASSERT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Resumen ZAQ");
    EXPECT_EQ(labelShowing(window, "12,5"), nullptr);
    // Before any data, the summary holds exactly eleven labels.
    EXPECT_EQ(window.findChildren<QLabel*>().size(), 11);
    // The zero reading must appear exactly as `formatNumber` renders it with these arguments.
    EXPECT_NE(labelShowing(window, formatNumber(0.0, 4, 2)), nullptr);
    // Before data the temperature shows "----" and the sky word is empty.
    EXPECT_EQ(t.app.summaryForm.LTG.text, "----");
    EXPECT_EQ(t.app.summaryForm.LCieloG.text, "");
    screenshot(window, "summary-before-data");

    t.feed(exampleDataMessage());
    t.feed(exampleDataMessage());
    QImage plain(400, 120, QImage::Format_RGB32);
    plain.fill(QColor(200, 200, 200));
    // A plain grey picture is written at quality 95 and then handed to `writeBanner` by its name.
    // After that, the sky word starts with a space.
    ASSERT_TRUE(writeJpegFile(t.dirPath("baner-b.jpg"), plain, 95));
    t.app.banner.writeBanner("baner-b.jpg");
    t.app.timers.tick1s();
    window.refresh();
    // The summary must show the main window's temperature text exactly as displayed there.
    EXPECT_NE(labelShowing(window, t.app.mainForm.PTempAmbiente.text), nullptr);
    EXPECT_NE(t.app.summaryForm.LTG.text, "----");
    EXPECT_TRUE(t.app.summaryForm.LCieloG.text.startsWith(' '));
    QLabel* title = labelShowing(window, "Temperatura C:");
    ASSERT_NE(title, nullptr);
    // The title is drawn in purple at 19 pixels.
    EXPECT_EQ(title->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(title->font().pixelSize(), 19);
    screenshot(window, "summary-after-data");

    // Unlike the main window, the summary accepts close, and the main window becomes visible
    // again.
    EXPECT_TRUE(window.close());
    EXPECT_FALSE(t.app.summaryForm.window.visible);
    EXPECT_TRUE(t.app.mainForm.window.visible);
}

// The station side after "Leer" and the station's answers: white fields with its values, a
// field clicked twice yellow, the gain the station never reports still grey.
TEST_F(ViewTest, SettingsWindowShowsTheStationsFieldsInTheirStates) {
    SettingsWindow window(t.app);
    t.app.settingsForm.window.show();
    // Both read buttons are pressed first, and the station's answers are fed afterwards as one
    // string.
    t.app.stationSettings.BLeerClick();
    t.app.stationSettings.BLeerOffsetsClick();
    t.feed(
        "(L030)(N090)(I185)(V000)(O050)(W080)(T060)(F105)(F+00)(C002)(P124)(B-06)(M062)"
        "(U013)(A036)(Z000)(\xD1"
        "001)(G100)(R010)(J100)(I+00)");
    // Once filled with the station's values, the window must still fit 1366 x 740.
    EXPECT_LE(window.sizeHint().width(), 1366);
    EXPECT_LE(window.sizeHint().height(), 740);
    window.refresh();
    QLineEdit* rain = nullptr;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // After the answers, the rain limit edit is the one showing "30".
        if (edit->text() == "30") {
            rain = edit;
        }
    }
    ASSERT_NE(rain, nullptr);
    QTest::mouseClick(rain, Qt::LeftButton);
    // The click marks the form's colour right away. The widget shows it as a pure yellow base only
    // after `refresh()`.
    EXPECT_EQ(t.app.settingsForm.ELimiteLluvia.colour, colours::yellow);
    window.refresh();
    EXPECT_EQ(rain->palette().color(QPalette::Base), QColor(255, 255, 0));
    EXPECT_TRUE(t.app.settingsForm.CBoregon.checked);
    // No answer carries this gain, so its field keeps the grey button face.
    EXPECT_EQ(t.app.settingsForm.EGMagV.colour, colours::buttonFace);
    screenshot(window, "settings-after-read");
}

TEST_F(ViewTest, MessagesWindowShowsTheHelpInAFixedPitchFont) {
    MessagesWindow window(t.app);
    t.app.messagesForm.window.show();
    window.resize(1000, 640);
    window.refresh();
    // Counting the lines before the click shows that "Ayuda" adds exactly 23 lines.
    const auto before = t.lines().size();
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Ayuda") {
            button->click();
        }
    }
    ASSERT_EQ(t.lines().size() - before, 23);
    auto* history = window.findChild<QPlainTextEdit*>();
    ASSERT_NE(history, nullptr);
    EXPECT_TRUE(history->toPlainText().contains("Ayuda sobre Comandos Manuales"));
    // `QFontInfo` reports the font actually resolved, so this checks what is drawn, not only what
    // was requested.
    EXPECT_TRUE(QFontInfo(history->font()).fixedPitch());
    screenshot(window, "messages-after-help");
    // Clearing the messages and refreshing empties the history view.
    t.app.messages.clear();
    window.refresh();
    EXPECT_TRUE(history->toPlainText().isEmpty());
}

// A 1024 x 600 netbook, less its title bar: no window asks for more, and every button lies inside
// the window or in a scroll area that reaches it. Each opens within the offscreen platform's
// 800 x 600 screen, smaller still, and is pictured there.
TEST_F(ViewTest, EveryWindowFitsASmallScreen) {
    // The factories build one window at a time, so each is checked, pictured and hidden before the
    // next one exists.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> windows[] = {
        {"main", [&] { return std::make_unique<MainWindow>(t.app); }},
        {"messages", [&] { return std::make_unique<MessagesWindow>(t.app); }},
        {"graphs", [&] { return std::make_unique<GraphsWindow>(t.app); }},
        {"settings", [&] { return std::make_unique<SettingsWindow>(t.app); }},
        {"summary",
         [&] { return std::make_unique<SummaryWindow>(t.app.summaryForm, t.app.summaryActions); }},
    };
    const QSize screen(1024, 560);
    for (const auto& [name, make] : windows) {
        std::unique_ptr<QWidget> window = make();
        // `minimumSizeHint` is the smallest size the layout accepts, and it must fit the reduced
        // screen.
        const QSize hint = window->minimumSizeHint();
        EXPECT_TRUE(hint.width() <= screen.width() && hint.height() <= screen.height())
            << name << " needs " << hint.width() << " x " << hint.height();
        // `boundedTo` shrinks only the dimensions larger than the screen and keeps the smaller
        // ones.
        window->resize(window->size().boundedTo(screen));
        window->show();
        // Processing events lets the layouts place the buttons before their geometry is read.
        QApplication::processEvents();
        for (QPushButton* button : window->findChildren<QPushButton*>()) {
            // The button's rectangle is taken in the window's coordinates so it can be tested
            // against `window->rect()`.
            const QRect at(button->mapTo(window.get(), QPoint(0, 0)), button->size());
            // A button counts as reachable when it is not a direct child of the window and the
            // window holds a scroll area anywhere.
            const bool scrolled = button->parentWidget() != window.get() &&
                                  window->findChild<QScrollArea*>() != nullptr;
            EXPECT_TRUE(scrolled || window->rect().contains(at))
                << name << ": \"" << button->text().toStdString() << "\" is cut off";
        }
        screenshot(*window, QString("small-screen-") + name);
        window->hide();
    }
}

// On that screen the verdict stays in view however the main window is scrolled, each chart keeps
// a readable height (the rest scrolls), and no summary title runs into its value.
TEST_F(ViewTest, ASmallScreenKeepsTheVerdictTheChartsAndTheSummaryReadable) {
    const QSize screen(1024, 560);
    MainWindow main(t.app);
    main.resize(screen);
    main.show();
    QApplication::processEvents();
    QLabel* verdict = nullptr;
    for (QLabel* label : main.findChildren<QLabel*>()) {
        // The last label showing the verdict text wins.
        verdict = label->text() == t.app.mainForm.LVeredicto.text ? label : verdict;
    }
    ASSERT_NE(verdict, nullptr);
    auto* area = main.findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    // The verdict must lie outside the scroll area. Scrolling to the bottom must then leave it
    // inside the window.
    EXPECT_FALSE(area->isAncestorOf(verdict)) << "the verdict scrolls away";
    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
    EXPECT_TRUE(main.rect().contains(QRect(verdict->mapTo(&main, QPoint()), verdict->size())));

    GraphsWindow graphs(t.app);
    graphs.resize(screen);
    graphs.show();
    QApplication::processEvents();
    // All six chart positions, 0 to 5, must keep at least `kReadableChartHeight`.
    for (int position = 0; position < 6; ++position) {
        EXPECT_GE(graphs.chartView(position).height(), GraphsWindow::kReadableChartHeight)
            << position;
    }

    // The summary form is marked visible before the window is built, so its refresh shows it.
    t.app.summaryForm.window.visible = true;
    SummaryWindow summary(t.app.summaryForm, t.app.summaryActions);
    t.feed(exampleDataMessage());
    // The summary timer fills the summary's labels from the message just fed.
    t.app.summaryActions.Timer1Timer();
    summary.refresh();
    QApplication::processEvents();
    const SummaryForm& f = t.app.summaryForm;
    // Returns the geometry of the first label with that text, in its parent's coordinates, or an
    // invalid QRect when none matches, which the assert below catches.
    const auto placed = [&](const Label& label) {
        for (QLabel* shown : summary.findChildren<QLabel*>()) {
            if (shown->text() == label.text) {
                return shown->geometry();
            }
        }
        return QRect();
    };
    for (const auto& [title, value] : {std::pair{&f.LTemperaturaG, &f.LTG},
                                       {&f.LHumedadG, &f.LHG},
                                       {&f.LAnemometroG, &f.LAG},
                                       {&f.LLluviaG, &f.LLG},
                                       {&f.Label1, &f.LBrilloG}}) {
        const QRect titleAt = placed(*title);
        const QRect valueAt = placed(*value);
        ASSERT_TRUE(titleAt.isValid() && valueAt.isValid()) << title->text.toStdString();
        // The title's right edge must lie left of its value's left edge, so the two never overlap.
        EXPECT_LT(titleAt.right(), valueAt.left()) << title->text.toStdString();
    }
}

// The boxes' standard buttons speak the program's Spanish on any PC.
quint16 freeLoopbackPort() {
    // Listening on port 0 makes the system choose a free loopback port. The server closes when
    // `probe` leaves scope, so the port can be bound again, and the result is 0 if `listen`
    // failed.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// curl's HTTP status for the page's JSON, the loop running meanwhile (0: nothing answered).
int pageStatus(quint16 port) {
    // `-o /dev/null` drops the body and `-w` prints only the status code. `qWaitFor` spins the
    // event loop so the in-process server can answer. The function returns -1 if curl still runs
    // after 10 s; when nothing answers, curl prints 000, which `toInt` turns into 0.
    QProcess curl;
    curl.start("curl", {"-s", "-o", "/dev/null", "--max-time", "5", "-w", "%{http_code}",
                        QString("http://127.0.0.1:%1/api/v1/current").arg(port)});
    if (!QTest::qWaitFor([&] { return curl.state() == QProcess::NotRunning; }, 10000)) {
        return -1;
    }
    return curl.readAllStandardOutput().toInt();
}

// The user changes the web page's port on the "Servicios" page and presses "Guardar": zaq.ini
// is written for its owner alone and the page answers on its new port at once, no longer on
// the old one, while the program runs on.
TEST_F(ViewTest, SavingTheServicesPageMovesTheWebPageAtOnce) {
    ServiceHost services(t.app);
    // Saving the page is routed into `services.apply`, so "Guardar" reconfigures the running host.
    t.app.servicesPage.setApply([&](const ServiceSettings& s) { services.apply(s); });
    ServiceSettings running;
    running.webEnabled = true;
    running.webPort = {freeLoopbackPort()};
    services.apply(running);
    t.app.servicesPage.show(running);
    // Before the change, the page answers on the original port.
    ASSERT_EQ(pageStatus(running.webPort.number), 200);

    SettingsWindow window(t.app);
    // Tab 1 holds the "Servicios" page.
    window.findChild<QTabWidget*>()->setCurrentIndex(1);
    window.refresh();
    const quint16 moved = freeLoopbackPort();
    QLineEdit* port = nullptr;
    for (QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        if (edit->text() == QString::number(running.webPort.number)) {
            port = edit;
        }
    }
    ASSERT_NE(port, nullptr);
    // Selecting all first lets the typed digits replace the old port.
    port->selectAll();
    QTest::keyClicks(port, QString::number(moved));
    screenshot(window, "settings-services");
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        if (button->text() == "Guardar") {
            QTest::mouseClick(button, Qt::LeftButton);
        }
    }

    // Right after saving, the new port answers 200 and the old one no longer answers at all.
    EXPECT_EQ(pageStatus(moved), 200);
    EXPECT_EQ(pageStatus(running.webPort.number), 0);
    QFile ini(t.dir.path() + "/zaq.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        ini.readAll().contains(QString("[Web]\nEnabled=true\nPort=%1\n").arg(moved).toUtf8()));
    EXPECT_TRUE(ini.permissions().testFlags(QFile::ReadOwner | QFile::WriteOwner));
    // In Qt's permission flags the low byte holds the group and other bits, so zero there leaves
    // access to the owner.
    EXPECT_EQ(ini.permissions() & 0x00FF, 0) << "neither the group nor others";
}

// "Probar avisos" sends a test message through Debian's apprise to the URL as written, here a
// receiver that is not there: the result shows beside the button, its secret masked.
TEST_F(ViewTest, TestingTheNotificationsShowsApprisesAnswer) {
    ServiceHost services(t.app);
    t.app.servicesPage.show(ServiceSettings());
    SettingsWindow window(t.app);
    window.findChild<QTabWidget*>()->setCurrentIndex(1);
    // The window is made tall enough that the result label beside the button is laid out.
    window.resize(500, 1400);
    t.app.settingsForm.window.show();
    window.refresh();
    t.app.settingsForm.serviceEdits["Notifications/Urls"].text = "json://127.0.0.1:1/s3cr3t";
    window.refresh();
    QPushButton* test = nullptr;
    for (QPushButton* button : window.findChildren<QPushButton*>()) {
        test = button->text() == "Probar avisos" ? button : test;
    }
    ASSERT_NE(test, nullptr);
    QTest::mouseClick(test, Qt::LeftButton);
    const Label& result = t.app.settingsForm.LResultadoAvisos;
    // Polls for up to 300 × 100 ms, 30 s in all, while the result still starts with "Enviando".
    // `qWait` keeps the event loop running so the send can finish.
    for (int i = 0; i < 300 && result.text.startsWith("Enviando"); ++i) {
        QTest::qWait(100);
    }
    window.refresh();
    screenshot(window, "settings-notifications");
    EXPECT_TRUE(result.text.startsWith("Aviso de prueba no enviado: "))
        << result.text.toStdString();
    // The URL's secret part must not appear in the shown result.
    EXPECT_FALSE(result.text.contains("s3cr3t")) << result.text.toStdString();
}

// This test needs no fixture because only the prompter view is used.
TEST(PrompterViewTest, TheBoxesButtonsSaySpanishWords) {
    QStringList seen;
    // The zero-delay timer fires inside the modal box's own loop. It records the box's button
    // texts and rejects it, so `ask` returns false.
    QTimer::singleShot(0, [&seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (const QAbstractButton* button : box->buttons()) {
            seen << button->text();
        }
        box->reject();
    });
    EXPECT_FALSE(PrompterView().ask("¿Borrar?"));
    // Sorting makes the check independent of the button order.
    seen.sort();
    EXPECT_EQ(seen, QStringList({"Aceptar", "Cancelar"}));
}

}  // namespace
}  // namespace zaq::test

/*
 * Builds the messages window on the shared AppContext: a read-only, unwrapped, fixed-width history
 * view sits above three side-by-side group boxes for messages, sun figures and the datalogger.
 * Each widget is tied to a field of app.messagesForm through the FormView bind helpers. Button
 * clicks go to app.messagesActions or app.datalogger. The history view follows the Mhistory memo
 * through showNewLines, registered as a renderer, which copies only the lines added since its last
 * run and remembers how many it has shown and how many clears it has seen.
 */
#include "windows/MessagesWindow.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/AppContext.h"

namespace zaq {

MessagesWindow::MessagesWindow(AppContext& app, QWidget* parent)
    : FormView(app.messagesForm.window, parent), app_(app) {
    auto* layout = new QVBoxLayout(scrolledContent());
    history_ = new QPlainTextEdit(this);
    history_->setReadOnly(true);
    history_->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // Courier New is tried first; on a PC without it, the system's own fixed-width family comes
    // next.
    fixed.setFamilies({QStringLiteral("Courier New"), fixed.family()});
    fixed.setPointSize(10);
    history_->setFont(fixed);
    history_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The history takes stretch 1 and the panel row none, so any extra height goes to the history.
    layout->addWidget(history_, 1);
    auto* panels = new QHBoxLayout;
    // Stretches 3:2:2 share the width, so the messages panel gets three sevenths of it.
    panels->addWidget(buildMessagesPanel(), 3);
    panels->addWidget(buildSunPanel(), 2);
    panels->addWidget(buildDataloggerPanel(), 2);
    layout->addLayout(panels);
    addRenderer([this] { showNewLines(); });
    openWithin({960, 640});
}

// Lines are only appended, or cleared all at once; the view follows the newest.
void MessagesWindow::showNewLines() {
    const Memo& memo = app_.messagesForm.Mhistory;
    // A changed clearCount means the memo was cleared, even if it has since refilled past
    // linesShown_. A memo shorter than what is shown is treated the same way. Example: 5 lines are
    // shown and the memo now holds 3 under the same clearCount, so the view is emptied and those 3
    // are appended.
    if (memo.clearCount != clearsSeen_ || memo.lines.size() < linesShown_) {
        clearsSeen_ = memo.clearCount;
        history_->clear();
        linesShown_ = 0;
    }
    // When there is nothing new, returning here leaves the scroll position where the user put it.
    if (linesShown_ == memo.lines.size()) {
        return;
    }
    // linesShown_ ends equal to the memo's size, which is the mark the next call starts from.
    for (; linesShown_ < memo.lines.size(); ++linesShown_) {
        history_->appendPlainText(memo.lines[linesShown_]);
    }
    // The view scrolls to the bottom only after lines were appended, so the newest line is in
    // view.
    history_->verticalScrollBar()->setValue(history_->verticalScrollBar()->maximum());
}

QWidget* MessagesWindow::buildMessagesPanel() {
    MessagesForm& f = app_.messagesForm;
    MessagesActions& actions = app_.messagesActions;
    auto* group = new QGroupBox(QStringLiteral("Mensajes"), this);
    auto* grid = new QGridLayout(group);
    int column = 0;
    // Row 0 holds the two filters, each spanning two grid columns, at columns 0 and 2.
    for (CheckBox* filter : {&f.CBHistoriaMeteo, &f.CBMensCorto}) {
        auto* box = new QCheckBox(group);
        bindCheck(box, *filter);
        grid->addWidget(box, 0, column, 1, 2);
        column += 2;
    }
    auto* terminal = new QLineEdit(group);
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    terminal->setFont(fixed);
    bindEdit(terminal, f.Eterminal);
    // The terminal spans columns 0 to 2 of row 1, and its send button takes column 3.
    grid->addWidget(terminal, 1, 0, 1, 3);
    auto* send = new QPushButton(group);
    bindButton(send, f.Benvia_terminal, [&actions] { actions.Benvia_terminalClick(); });
    grid->addWidget(send, 1, 3);
    // Each model button is paired with the action its click runs; the loop below lays them out
    // along row 2, in columns 0 to 3.
    const std::pair<Button*, std::function<void()>> buttons[] = {
        {&f.BClearHistory, [&actions] { actions.BClearHistoryClick(); }},
        {&f.Button1, [&actions] { actions.Button1Click(); }},
        {&f.BAyuda, [&actions] { actions.BAyudaClick(); }},
        {&f.BVersion, [&actions] { actions.BVersionClick(); }},
    };
    column = 0;
    for (const auto& [button, click] : buttons) {
        auto* widget = new QPushButton(group);
        bindButton(widget, *button, click);
        grid->addWidget(widget, 2, column++);
    }
    focusTarget(QStringLiteral("PMensajes"), terminal);
    return group;
}

QWidget* MessagesWindow::buildSunPanel() {
    MessagesForm& f = app_.messagesForm;
    auto* group = new QGroupBox(QStringLiteral("Sol"), this);
    auto* column = new QVBoxLayout(group);
    for (const Label* l : {&f.LAR, &f.LDEC, &f.LHS}) {
        auto* widget = new QLabel(group);
        bindLabel(widget, *l);
        column->addWidget(widget);
    }
    return group;
}

QWidget* MessagesWindow::buildDataloggerPanel() {
    MessagesForm& f = app_.messagesForm;
    auto* group = new QGroupBox(QStringLiteral("Datalogger"), this);
    group->setToolTip(QStringLiteral("Descarga Max/Min diarias almacenadas en la estacion."));
    auto* grid = new QGridLayout(group);
    grid->addWidget(new QLabel(QStringLiteral("Inicio:"), group), 0, 0);
    auto* date = new QDateEdit(group);
    date->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    date->setCalendarPopup(true);
    bindDate(date, f.DTP1, [this] { app_.datalogger.DTP1Change(); });
    grid->addWidget(date, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Total Dias:"), group), 1, 0);
    auto* days = new QLineEdit(group);
    bindEdit(days, f.ENumDias);
    grid->addWidget(days, 1, 1);
    std::vector<QRadioButton*> kinds;
    auto* kindRow = new QHBoxLayout;
    // There is one radio button per item of RGMaxMin, in the items' order, so a button's position
    // in kinds matches its item index.
    for (const QString& item : f.RGMaxMin.items) {
        auto* radio = new QRadioButton(item, group);
        kinds.push_back(radio);
        kindRow->addWidget(radio);
    }
    // Choosing a radio button writes its index back into RGMaxMin.itemIndex.
    bindRadioGroup(kinds, f.RGMaxMin, [&f](int index) { f.RGMaxMin.itemIndex = index; });
    grid->addLayout(kindRow, 2, 0, 1, 2);
    Datalogger& d = app_.datalogger;
    const std::pair<Button*, std::function<void()>> buttons[] = {
        {&f.BDescargar, [&d] { d.BDescargarClick(); }},
        {&f.BVelocidad, [&d] { d.BVelocidadClick(); }},
        {&f.BstopDescarga, [&d] { d.BstopDescargaClick(); }}};
    int column = 0;
    for (const auto& [button, click] : buttons) {
        auto* widget = new QPushButton(group);
        bindButton(widget, *button, click);
        // Buttons go two per row, starting at row 3: button 0 goes to (3,0), button 1 to (3,1) and
        // button 2 to (4,0).
        grid->addWidget(widget, 3 + column / 2, column % 2);
        ++column;
    }
    return group;
}

}  // namespace zaq

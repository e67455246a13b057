/*
 * Keeps each window's widgets in step with its form by polling. A 100 ms timer calls refresh,
 * which first copies the window state (caption, visibility, raise and focus requests) and then,
 * only while the window is shown, runs every renderer in the order it was added. Each bind method
 * does two things: it connects the user's input back to the form object, and it adds a renderer
 * that copies the form's value to the widget, touching the widget only where the two differ.
 * Click, key and menu handlers call the logic and then refresh at once, so the result appears
 * without waiting for the timer. Renderers hold references to form objects, so those objects must
 * outlive the view.
 */
#include "windows/FormView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

#include "windows/ColourView.h"

namespace zaq {
namespace {

// This is the polling period of the refresher, so a form change made elsewhere appears within
// about this long.
constexpr int kRefreshMs = 100;

// Applies the state every control shares: colours, hint as tooltip, visibility and enabled state.
// Each is set only when it differs, so an unchanged control costs no palette change or relayout on
// every tick.
void paint(QWidget* widget, const Control& control, QPalette::ColorRole background,
           QPalette::ColorRole text) {
    QPalette palette = widget->palette();
    // Symbolic colours come from the style's standard palette rather than the widget's current
    // one, so a colour set on an earlier tick never feeds back. Without a style, a default
    // QPalette is used instead.
    const QPalette defaults = widget->style() ? widget->style()->standardPalette() : QPalette();
    const QColor bg = toQColor(control.colour, defaults);
    const QColor fg = toQColor(control.fontColour, defaults);
    if (palette.color(background) != bg || palette.color(text) != fg) {
        palette.setColor(background, bg);
        palette.setColor(text, fg);
        widget->setPalette(palette);
    }
    if (widget->toolTip() != control.hint) {
        widget->setToolTip(control.hint);
    }
    // isVisibleTo(parent) tests the widget's own visibility flag rather than whether the window is
    // on screen, so the controls of a hidden window are not toggled on every tick.
    if (widget->isVisibleTo(widget->parentWidget()) != control.visible) {
        widget->setVisible(control.visible);
    }
    if (widget->isEnabled() != control.enabled) {
        widget->setEnabled(control.enabled);
    }
}

}  // namespace

// The timer runs even while the window is hidden, because a hidden window must still notice when
// its form asks to be shown.
FormView::FormView(WindowState& window, QWidget* parent) : QWidget(parent), window_(window) {
    refresher_.setInterval(kRefreshMs);
    connect(&refresher_, &QTimer::timeout, this, &FormView::refresh);
    refresher_.start();
}

// Drawn once at once, so the first layout already knows every caption.
void FormView::addRenderer(std::function<void()> render) {
    render();
    renderers_.push_back(std::move(render));
}

// What must stay in view (a verdict, a row of buttons) goes above or below what scrolls.
QWidget* FormView::scrolledContent(QWidget* above, QWidget* below) {
    // Installs the layout on the view itself, and a QWidget takes only one layout, so this is
    // called once per view. The caller puts its own layout on the returned content widget.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    if (above != nullptr) {
        outer->addWidget(above);
    }
    auto* area = new QScrollArea(this);
    // Resizable, so the content fills the viewport and scrolls only when its minimum size is
    // larger than the viewport.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(area);
    area->setWidget(content);
    // Stretch 1 gives the scroll area all the height the fixed widgets above and below leave over.
    outer->addWidget(area, 1);
    if (below != nullptr) {
        outer->addWidget(below);
    }
    return content;
}

// Room is left for the window's frame and title bar, which the window system adds.
void FormView::openWithin(QSize designed) {
    // screen() can be null before the widget is placed, so the primary screen is used. If there is
    // no screen at all, the designed size is used as it is.
    const QScreen* shownOn = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (shownOn == nullptr) {
        resize(designed);
        return;
    }
    const QRect available = shownOn->availableGeometry();
    // boundedTo keeps the smaller value in each dimension. For example, 1366x740 on an available
    // area of 1280x680 becomes 1272x640, while on a 1920x1040 area it stays 1366x740.
    resize(designed.boundedTo(available.size() - QSize(8, 40)));
    if (!available.contains(geometry())) {
        move(available.topLeft());
    }
}

void FormView::refresh() {
    // The window state is followed before the visibility check, so a hidden window that its form
    // shows is visible at once and gets its renderers on the same tick.
    followWindowState();
    if (!isVisible()) {
        return;
    }
    for (const auto& render : renderers_) {
        render();
    }
}

void FormView::followWindowState() {
    if (windowTitle() != window_.caption) {
        setWindowTitle(window_.caption);
    }
    if (window_.visible != isVisible()) {
        setVisible(window_.visible);
    }
    // Raise and focus are counted requests. Several increments between two ticks collapse into a
    // single raise, and each request is acted on only once.
    if (window_.raiseCount != raiseSeen_) {
        raiseSeen_ = window_.raiseCount;
        raise();
        activateWindow();
    }
    if (window_.focusCount != focusSeen_) {
        focusSeen_ = window_.focusCount;
        // A focus name with no registered widget is dropped without effect, and its count is still
        // marked as seen.
        if (const auto it = focusTargets_.find(window_.focusControl); it != focusTargets_.end()) {
            it->second->setFocus();
        }
    }
}

void FormView::closeEvent(QCloseEvent* event) {
    // Closing a window only hides it.
    window_.hide();
    event->accept();
}

void FormView::bindDate(QDateEdit* widget, DatePicker& picker, std::function<void()> changed) {
    // Without a changed callback, the new date is stored but is only drawn on the next tick.
    connect(widget, &QDateEdit::userDateChanged, this, [this, &picker, changed](const QDate& date) {
        picker.date = date;
        if (changed) {
            changed();
            refresh();
        }
    });
    addRenderer([widget, &picker] {
        // An invalid form date leaves the widget as it is. The renderer blocks the widget's
        // signals while writing, so its own write is not taken as a user edit.
        if (picker.date.isValid() && widget->date() != picker.date) {
            const QSignalBlocker quiet(widget);
            widget->setDate(picker.date);
        }
    });
}

void FormView::onClick(QWidget* widget, std::function<void()> click, bool consume) {
    // Registering the same widget again replaces its handler. The bool is what eventFilter
    // returns, so true swallows the press.
    clicks_[widget] = {std::move(click), consume};
    widget->installEventFilter(this);
}

void FormView::onKeyPress(QWidget* widget, std::function<void()> press) {
    keyPresses_[widget] = std::move(press);
    widget->installEventFilter(this);
}

// Only left-button presses and key presses on registered widgets are handled. A click returns its
// consume flag, while key presses always fall through to the base filter and so reach the widget.
bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (const auto it = clicks_.find(watched); it != clicks_.end()) {
            it->second.first();
            refresh();
            return it->second.second;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        if (const auto it = keyPresses_.find(watched); it != keyPresses_.end()) {
            it->second();
            refresh();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormView::onContextMenu(QWidget* widget,
                             std::vector<std::pair<QString, std::function<void()>>> items) {
    // CustomContextMenu makes Qt emit customContextMenuRequested instead of showing a default
    // menu. The menu is built once, parented to the widget, and popped up at the click point
    // mapped to global coordinates.
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(widget);
    for (auto& [caption, handler] : items) {
        connect(menu->addAction(caption), &QAction::triggered, this,
                [this, handler = std::move(handler)] {
                    handler();
                    refresh();
                });
    }
    connect(widget, &QWidget::customContextMenuRequested, this,
            [widget, menu](const QPoint& at) { menu->popup(widget->mapToGlobal(at)); });
}

void FormView::bindLabel(QLabel* widget, const Control& control) {
    // Without auto-fill the label paints no background, so the Window-role colour set by paint
    // would not show.
    widget->setAutoFillBackground(true);
    addRenderer([widget, &control] {
        if (widget->text() != control.text) {
            widget->setText(control.text);
        }
        paint(widget, control, QPalette::Window, QPalette::WindowText);
    });
}

void FormView::bindEdit(QLineEdit* widget, Edit& edit) {
    // textEdited fires for typing but not for setText, so the renderer's write does not come back
    // as an edit. There is no immediate refresh here, so the change is drawn on the next tick.
    connect(widget, &QLineEdit::textEdited, this,
            [&edit](const QString& text) { edit.text = text; });
    addRenderer([widget, &edit] {
        if (widget->text() != edit.text) {
            widget->setText(edit.text);
        }
        paint(widget, edit, QPalette::Base, QPalette::Text);
    });
}

void FormView::bindCheck(QCheckBox* widget, CheckBox& box) {
    // clicked is emitted for user toggles but not for setChecked, so the renderer's write does not
    // loop back.
    connect(widget, &QCheckBox::clicked, this, [&box](bool checked) { box.checked = checked; });
    addRenderer([widget, &box] {
        if (widget->isChecked() != box.checked) {
            widget->setChecked(box.checked);
        }
        if (widget->text() != box.text) {
            widget->setText(box.text);
        }
        paint(widget, box, QPalette::Button, QPalette::WindowText);
    });
}

void FormView::bindButton(QPushButton* widget, Button& button, std::function<void()> click) {
    connect(widget, &QPushButton::clicked, this, [this, click = std::move(click)] {
        click();
        refresh();
    });
    addRenderer([widget, &button] {
        if (widget->text() != button.text) {
            widget->setText(button.text);
        }
        paint(widget, button, QPalette::Button, QPalette::ButtonText);
    });
}

void FormView::bindRadioGroup(const std::vector<QRadioButton*>& widgets, RadioGroup& group,
                              std::function<void(int)> choose) {
    // Each button's position in the vector is the index handed to choose.
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const int index = static_cast<int>(i);
        connect(widgets[i], &QRadioButton::clicked, this, [this, index, choose] {
            choose(index);
            refresh();
        });
    }
    // The vector is captured by value because the argument is a reference that does not outlive
    // this call. The checked state follows group.itemIndex, so the radios show what the logic
    // decided rather than the click itself.
    addRenderer([widgets, &group] {
        for (std::size_t i = 0; i < widgets.size(); ++i) {
            const bool selected = static_cast<int>(i) == group.itemIndex;
            if (widgets[i]->isChecked() != selected) {
                widgets[i]->setChecked(selected);
            }
        }
    });
}

}  // namespace zaq

/*
 * Shows the Prompter's warnings, questions and errors as modal QMessageBox dialogs, all through
 * showBox, which labels the standard buttons in Spanish and makes Ok the default. Warnings and
 * questions carry the ATENCION caption and errors carry ZAQ; only ask reads the answer.
 */
#include "windows/PrompterView.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace zaq {
namespace {
const QString kCaption = QStringLiteral("ATENCION");

// The standard buttons in the program's Spanish, whatever translations the PC has.
int showBox(QMessageBox::Icon icon, const QString& caption, const QString& text,
            QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, caption, text, buttons);
    box.setDefaultButton(QMessageBox::Ok);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("Aceptar"));
    // A Cancel button exists only when the caller asked for it, so this lookup can return null.
    if (QAbstractButton* cancel = box.button(QMessageBox::Cancel)) {
        cancel->setText(QStringLiteral("Cancelar"));
    }
    return box.exec();
}
}  // namespace

void PrompterView::warn(const QString& text) {
    showBox(QMessageBox::Warning, kCaption, text, QMessageBox::Ok);
}

bool PrompterView::ask(const QString& text) {
    return showBox(QMessageBox::Question, kCaption, text, QMessageBox::Ok | QMessageBox::Cancel) ==
           QMessageBox::Ok;
}

void PrompterView::reportError(const QString& text) {
    showBox(QMessageBox::Critical, QStringLiteral("ZAQ"), text, QMessageBox::Ok);
}

}  // namespace zaq

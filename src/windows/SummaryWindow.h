#pragma once

#include "windows/FormView.h"

namespace zaq {

class SummaryActions;
struct SummaryForm;

// "Resumen ZAQ": the large coloured letters in the design's rows. Closing it hides it and brings
// the main window back.
class SummaryWindow final : public FormView {
  public:
    SummaryWindow(SummaryForm& form, SummaryActions& actions, QWidget* parent = nullptr);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QLabel* label(const Label& label, int pixelSize, Qt::Alignment alignment);

    SummaryActions& actions_;
};

}  // namespace zaq

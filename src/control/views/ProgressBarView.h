#pragma once

// The busy overlay: a busy indicator and a message over a white veil that covers the stage.

#include "platform/ui/UIComponent.h"

#include <QPointer>

#include <QLabel>

namespace control {

class ProgressBarView : public platform::ui::UIComponent {
 public:
  explicit ProgressBarView(QWidget* parent = nullptr);
  // Shows the indicator; a non-empty text replaces the message.
  void showProgressBar(const std::string& text = {});
  void hideProgressBar();
  bool isIndicatorShown() const { return shown_; }
  std::string message() const;
  QLabel* label() const { return label_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double width, double height) override;

 private:
  void drawBG();
  QWidget* indicator_ = nullptr;
  QPointer<QLabel> label_;
  bool shown_ = false;
};

}  // namespace control

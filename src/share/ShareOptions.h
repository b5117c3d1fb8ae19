#pragma once

// The share options panel: "Email to Friend", "Post on Twitter", "Post on FaceBook". The
// invitation form slides in over the buttons (500 ms) and out again when it asks to close;
// the posts open the network's share page with the document's public address.

#include "platform/ui/UIComponent.h"

#include <memory>
#include <string>

namespace components {
class Button;
}

namespace platform::ui {
class Tween;
}

namespace share {

class MailForm;

class ShareOptions : public platform::ui::UIComponent {
  Q_OBJECT
 public:
  static constexpr double SLIDE_DURATION = 500;
  explicit ShareOptions(QWidget* parent = nullptr);
  ~ShareOptions() override;
  const std::string& docId() const { return docId_; }
  void setDocId(const std::string& id);
  bool hasBG() const { return hasBG_; }
  void setHasBG(bool on);
  void addEvents() override;
  void removeEvents() override;
  void removeAllItems() override;

  // The document's public address: appBaseURL + "openWebDoc.do?docId=" + the id.
  std::string publicAddress() const;
  std::string twitterLink() const;
  std::string facebookLink() const;

  components::Button* button(const std::string& label) const;
  MailForm* mailForm() const { return mail_; }
  QWidget* buttonLayer() const { return layer_; }
  bool isMailShown() const { return mailShown_; }

 protected:
  void createChildren() override;
  void updateDisplayList(double w, double h) override;

 private:
  void openMail();
  void closeMail();
  void slide(bool in);
  std::string docId_;
  bool hasBG_ = false;
  bool listening_ = false;
  bool mailShown_ = false;
  platform::ui::UIComponent* layer_ = nullptr;
  components::Button* btnMail_ = nullptr;
  components::Button* btnTwitter_ = nullptr;
  components::Button* btnFacebook_ = nullptr;
  MailForm* mail_ = nullptr;
  std::unique_ptr<platform::ui::Tween> slideLayer_, slideMail_;
};

}  // namespace share

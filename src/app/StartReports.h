#pragma once

// What a start reports of itself to whoever started the program from outside (a test, a
// timing script): the first frame that shows the opened page, and a settled picture of the
// window.
//
// The two differ on purpose. The first frame of the page is what a user sees first: the
// window's pixels, painted and handed to the screen, with the canvas showing the page. The
// settled picture waits until what slides or fades in with the page has come to rest, so
// that two pictures of the same start can be compared.

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace app {

class Program;

// Watches a start for the first frame in which the window shows the opened page, and tells
// `onFrame` once: true after that frame has been painted and handed to the screen, false when
// no page is coming (the start shows the list, or the open failed). Watch before the event
// loop runs the start.
class FirstPageFrame : public QObject {
 public:
  FirstPageFrame(Program& program, std::function<void(bool shown)> onFrame);
  ~FirstPageFrame() override;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Whether a paint of the canvas about to happen shows the page: the document is open, its
  // page is built where the canvas looks, and nothing covers the canvas in the window.
  bool paintShowsPage(QWidget* viewport) const;
  void watchPaints();
  void tell(bool shown);

  Program& program_;
  std::function<void(bool)> onFrame_;
  QPointer<QWidget> root_;
  bool watching_ = false;
  bool inUpdate_ = false;     // the window is painting and handing its frame to the screen
  bool pagePainted_ = false;  // a paint of the canvas has drawn the page
  bool told_ = false;
};

// Takes a picture of the window once the start has settled and hands it to `onPicture`: for
// a start on the list, a while after it shows; for a start with a document, once the open
// has ended (its page built, or its failure shown) and nothing has moved for a moment.
void watchSettledPicture(Program& program, std::function<void(const class QPixmap&)> onPicture);

}  // namespace app

// The cost of a page's labels, each kind of label item on its own: the light label the views
// show, against the label editor that every label used to be. For N labels ("Step 1" ... in the
// page benchmark's grid, 120 wide, Helvetica 12, centred) it times making them (styles, width,
// text and the measured height the layout reads), a repaint of a 1280 x 800 viewport at zoom 1
// and at 0.25, and deleting them, and gives the heap they take.
//
//   bench_labels [N]     (default 10000)

#include "svg/LabelItem.h"
#include "svg/LabelTextArea.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

const std::map<std::string, std::string> kStyles{{"fontFamily", "Helvetica"}, {"fontSize", "12"}, {"color", "0x0"},
                                                 {"textAlign", "center"}, {"verticalAlign", "middle"}};

double ms(const QElapsedTimer& t) { return static_cast<double>(t.nsecsElapsed()) / 1e6; }
double heapMB() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

template <typename Label>
void run(const char* kind, int n) {
  QGraphicsScene scene;
  scene.setItemIndexMethod(QGraphicsScene::NoIndex);
  std::vector<Label*> labels;
  labels.reserve(static_cast<size_t>(n));
  const double heapBefore = heapMB();
  QElapsedTimer t;
  t.start();
  for (int i = 0; i < n; ++i) {
    auto* l = new Label(kStyles);
    l->setHeight(20);
    l->setWidth(120);
    l->setText("Step " + std::to_string(i + 1));
    double h = l->measuredHeight();
    l->setPos(20 + (i % 25) * 160, 20 + (i / 25) * 100 + (60 - h) / 2);
    scene.addItem(l);
    labels.push_back(l);
  }
  const double make = ms(t);
  const double heap = heapMB() - heapBefore;

  auto paint = [&](double zoom) {
    QImage img(1280, 800, QImage::Format_ARGB32_Premultiplied);
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
      img.fill(Qt::white);
      QPainter p(&img);
      p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
      QElapsedTimer pt;
      pt.start();
      scene.render(&p, QRectF(0, 0, 1280, 800), QRectF(i * 40, i * 100, 1280 / zoom, 800 / zoom), Qt::IgnoreAspectRatio);
      times.push_back(ms(pt));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
  };
  const double paint1 = paint(1), paint025 = paint(0.25);

  t.restart();
  for (Label* l : labels) delete l;
  const double drop = ms(t);
  std::printf("%-8s labels=%d make=%.1fms heap=%.1fMB (%.2fKB each) paint1=%.2fms paint025=%.2fms delete=%.1fms\n", kind, n,
              make, heap, heap * 1024 / n, paint1, paint025, drop);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
  run<svg::LabelTextArea>("editor", n);
  run<svg::LabelItem>("light", n);
  return 0;
}

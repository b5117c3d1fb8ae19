#pragma once

// A fixture for one kind of colour swatch: place() puts a listening swatch on the host and
// records in `taken` every colour it reports, so that a test sees what was sent and how often;
// colourPatch() puts something of a known colour under the eyedropper.

#include "PanelFixture.h"

#include "model/constants/KVEventConstants.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

namespace paneltest {

template <class Swatch>
class SwatchTest : public PanelTest {
 public:
  Swatch* place(Swatch* s, const QRect& geometry) {
    s->setGeometry(geometry);
    s->show();
    s->initialize();
    s->addEvents();
    s->addEventListener(model::KVEventConstants::EVENT_COLOR_CHANGED, [this, s](platform::Event&) {
      taken.push_back(s->selectedColor());
    });
    owned_.emplace_back(s);
    settle();
    return s;
  }
  // A patch of one colour on the host, for the eyedropper to read; the test deletes it.
  QWidget* colourPatch(const QRect& geometry, const QColor& colour) {
    auto* patch = new QWidget(host());
    patch->setGeometry(geometry);
    patch->setAutoFillBackground(true);
    QPalette pal = patch->palette();
    pal.setColor(QPalette::Window, colour);
    patch->setPalette(pal);
    patch->show();
    return patch;
  }
  void TearDown() override {
    owned_.clear();
    PanelTest::TearDown();
  }
  std::vector<std::uint32_t> taken;
  std::vector<std::unique_ptr<Swatch>> owned_;
};

}  // namespace paneltest

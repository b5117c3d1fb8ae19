/*
 * Draws the theme's pictures from vector commands and keeps their factories in one map, keyed by
 * name and shared by lookup and registration. A lookup runs the stored factory, so a picture is
 * painted anew on each request and nothing is cached. The built-in entries go in when the map is
 * first used; later registrations join or replace them there.
 */
#include "components/framework/Icons.h"

#include "platform/Graphics.h"

#include <QPainter>

#include <map>

namespace components {

namespace {

// A new QImage holds uninitialised pixels, so it is cleared to transparent first. The draw
// callback only fills g; pixels appear when g.paint() runs, after antialiasing has been switched
// on.
QImage render(int w, int h, const std::function<void(platform::Graphics&)>& draw) {
  QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::transparent);
  platform::Graphics g;
  draw(g);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  g.paint(p);
  return img;
}

std::map<std::string, Icons::Factory>& table() {
  static std::map<std::string, Icons::Factory> t = [] {
    std::map<std::string, Icons::Factory> m;
    m[Icons::CLOSE] = [] {
      return render(16, 16, [](platform::Graphics& g) {
        g.lineStyle(2.5, 0xDDDDDD, 1, false, "normal", "round");
        g.moveTo(3, 3);
        g.lineTo(13, 13);
        g.moveTo(13, 3);
        g.lineTo(3, 13);
      });
    };
    m[Icons::CONTACT_SEARCH] = [] {
      return render(18, 18, [](platform::Graphics& g) {
        g.lineStyle(2, 0x555555);
        g.drawCircle(7.5, 7.5, 5);
        g.lineStyle(3, 0x555555, 1, false, "normal", "round");
        g.moveTo(11.5, 11.5);
        g.lineTo(16, 16);
      });
    };
    m[Icons::CONTACTS_USER_DEFAULT] = [] {
      return render(40, 40, [](platform::Graphics& g) {
        g.beginFill(0x8A8A8A);
        g.drawCircle(20, 14, 8);
        g.endFill();
        g.beginFill(0x8A8A8A);
        g.moveTo(5, 38);
        g.curveTo(6, 24, 20, 24);
        g.curveTo(34, 24, 35, 38);
        g.lineTo(5, 38);
        g.endFill();
      });
    };
    m[Icons::CHECKBOX_SELECTED] = [] {
      return render(30, 30, [](platform::Graphics& g) {
        // Dark edge under the white tick keeps it visible on light and blue boxes.
        g.lineStyle(5.5, 0x184B8F, 1, false, "normal", "round", "round");
        g.moveTo(8, 15.5);
        g.lineTo(13, 21);
        g.lineTo(22.5, 9);
        g.lineStyle(3, 0xFFFFFF, 1, false, "normal", "round", "round");
        g.moveTo(8, 15.5);
        g.lineTo(13, 21);
        g.lineTo(22.5, 9);
      });
    };
    m[Icons::CHECKBOX_DESELECTED] = [] { return render(30, 30, [](platform::Graphics&) {}); };
    m[Icons::SLIDER_THUMB] = [] {
      return render(22, 30, [](platform::Graphics& g) {
        g.lineStyle(1, 0x222222);
        g.beginFill(0xF2F2F2);
        // Half-pixel corners keep the 1-wide outline inside the 22 by 30 image: centred on x 0.5
        // and 21.5, its sides cover 0 to 22.
        g.moveTo(11, 0.5);
        g.lineTo(21.5, 10);
        g.lineTo(21.5, 29.5);
        g.lineTo(0.5, 29.5);
        g.lineTo(0.5, 10);
        g.lineTo(11, 0.5);
        g.endFill();
      });
    };
    return m;
  }();
  return t;
}

}  // namespace

QImage Icons::get(const std::string& name) {
  auto it = table().find(name);
  // An entry with an empty factory also gives a null image, since calling an empty std::function
  // throws.
  return it == table().end() || !it->second ? QImage() : it->second();
}

bool Icons::has(const std::string& name) { return table().count(name) != 0; }

// An entry of the same name is replaced, built-in ones included.
void Icons::registerIcon(const std::string& name, Factory factory) { table()[name] = std::move(factory); }

}  // namespace components

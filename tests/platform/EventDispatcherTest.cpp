/*
 * Checks how events travel from dispatchEvent() to the handlers: which handlers match, in what
 * order they run, and what happens when a handler changes the list, sends the event on or deletes
 * the dispatcher. Most tests use a bare dispatcher; those about bubbling link nodes by a parent
 * pointer, which the dispatcher follows upwards from the control. Handlers write into locals
 * captured by reference, and the assertions read these once dispatchEvent() has returned, which
 * relies on handlers running within that call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/events/UIEvent.h"
#include "platform/EventDispatcher.h"

using platform::Event;
using platform::EventDispatcher;
using platform::Value;

namespace {

// A control with a container: bubbling events travel on to the parent.
class Node : public EventDispatcher {
 public:
  // The parent is not owned and must outlive the child's dispatches; the tests declare containers
  // before their children, so they are also destroyed after them. A null parent marks the top of
  // the chain.
  explicit Node(Node* parent = nullptr) : parent_(parent) {}

 protected:
  // This override is what makes bubbling possible: the dispatcher learns of the next container
  // only through it.
  EventDispatcher* parentDispatcher() const override { return parent_; }

 private:
  Node* parent_;
};

}  // namespace

TEST(EventDispatcher, EventsAreIdentifiedByTheirTextAlone) {
  EventDispatcher d;
  const std::string registered = "fileSelected";
  std::string sentAs = "file";
  sentAs += "Selected";  // a different string object with the same text
  int heard = 0;
  d.addEventListener(registered, [&](Event&) { ++heard; });
  d.dispatchEvent(model::UIEvent(sentAs));
  d.dispatchEvent(model::UIEvent("FileSelected"));  // letter case counts
  EXPECT_EQ(heard, 1);
}

TEST(EventDispatcher, HandlersRunInAttachOrder) {
  EventDispatcher d;
  std::vector<int> order;
  // The index is captured by value, since the handlers run after the loop variable is gone.
  for (int i = 0; i < 5; ++i) d.addEventListener("close", [&order, i](Event&) { order.push_back(i); });
  d.dispatchEvent("close");
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(EventDispatcher, HandlerAddedDuringDispatchHearsOnlyLaterEvents) {
  EventDispatcher d;
  int late = 0;
  bool added = false;
  d.addEventListener("result", [&](Event&) {
    // Without this guard the second dispatch would add yet another handler. With it, the second
    // dispatch finds exactly one late handler, so late ends at 1.
    if (added) return;
    added = true;
    d.addEventListener("result", [&](Event&) { ++late; });
  });
  d.dispatchEvent("result");
  EXPECT_EQ(late, 0);
  d.dispatchEvent("result");
  EXPECT_EQ(late, 1);
}

TEST(EventDispatcher, HandlerRemovingItselfRunsOnceAndLetsTheOthersRun) {
  EventDispatcher d;
  std::vector<std::string> calls;
  EventDispatcher::ListenerId self = 0;
  // The id exists only after addEventListener() returns, so the handler captures the variable by
  // reference and reads it when the event arrives.
  self = d.addEventListener("result", [&](Event&) {
    calls.push_back("once");
    d.removeEventListener("result", self);
  });
  d.addEventListener("result", [&](Event&) { calls.push_back("always"); });
  d.dispatchEvent("result");
  d.dispatchEvent("result");
  // The first dispatch gives "once" and "always", the second only "always": removing the running
  // handler neither skips its neighbour nor lets it run again.
  EXPECT_EQ(calls, (std::vector<std::string>{"once", "always", "always"}));
  EXPECT_TRUE(d.hasEventListener("result"));
}

TEST(EventDispatcher, HandlerRemovedByAnEarlierHandlerIsNotCalled) {
  EventDispatcher d;
  int second = 0;
  EventDispatcher::ListenerId secondId = 0;
  // secondId is still 0 when this handler is attached; it is read during the dispatch, by which
  // time the next statement has filled it in.
  d.addEventListener("close", [&](Event&) { d.removeEventListener("close", secondId); });
  secondId = d.addEventListener("close", [&](Event&) { ++second; });
  d.dispatchEvent("close");
  EXPECT_EQ(second, 0);
}

TEST(EventDispatcher, OwnerTaggedHandlersAreRemovedTogether) {
  EventDispatcher d;
  int a = 0, b = 0;
  // Only the addresses of these two serve, as tags, so they are never given values.
  int ownerA, ownerB;
  d.addEventListener(
      "x", [&](Event&) { ++a; }, &ownerA);
  d.addEventListener(
      "y", [&](Event&) { ++a; }, &ownerA);
  d.addEventListener(
      "x", [&](Event&) { ++b; }, &ownerB);
  // One call covers both event types, "x" and "y". The handler for "x" that carries the other tag
  // stays, so b still reaches 1.
  d.removeEventListeners(&ownerA);
  d.dispatchEvent("x");
  d.dispatchEvent("y");
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST(EventDispatcher, BubblingEventReachesEveryContainerAfterTheControl) {
  Node root;
  Node panel(&root);
  Node button(&panel);
  std::vector<std::string> order;
  std::vector<EventDispatcher*> targets;
  auto record = [&](const char* who) {
    // The name is captured by value because it is a parameter of the outer lambda and is gone by
    // the time the handler runs.
    return [&, who](Event& e) {
      order.push_back(who);
      // The target stays the control that sent the event, while currentTarget() moves up to
      // whichever container's handlers are running.
      EXPECT_EQ(e.target(), &button);
      targets.push_back(e.currentTarget());
    };
  };
  root.addEventListener("userAlert", record("root"));
  panel.addEventListener("userAlert", record("panel"));
  button.addEventListener("userAlert", record("button"));
  button.dispatchEvent(model::UIEvent("userAlert", true));
  EXPECT_EQ(order, (std::vector<std::string>{"button", "panel", "root"}));
  EXPECT_EQ(targets, (std::vector<EventDispatcher*>{&button, &panel, &root}));
}

TEST(EventDispatcher, NonBubblingEventStaysOnTheControl) {
  Node root;
  Node button(&root);
  int atRoot = 0;
  root.addEventListener("labelUpdated", [&](Event&) { ++atRoot; });
  button.dispatchEvent(model::UIEvent("labelUpdated"));
  EXPECT_EQ(atRoot, 0);
}

TEST(EventDispatcher, EventSentAgainFromAHandlerArrivesAsACopySharingThePayload) {
  EventDispatcher dialog;
  EventDispatcher controller;
  platform::Record answer{{"selected", Value("CustomOKSelected")}};
  Value payload(answer);
  const Event* received = nullptr;
  Value passedOn;
  std::string passedType;
  bool passedBubbles = false;
  controller.addEventListener("CustomDialogMenuSelected", [&](Event& e) {
    passedOn = e.data();
    passedType = e.type();
    passedBubbles = e.bubbles();
    EXPECT_NE(&e, received);  // a copy, not the event being handled
  });
  dialog.addEventListener("CustomDialogMenuSelected", [&](Event& e) {
    received = &e;
    controller.dispatchEvent(e);  // sent again while its handlers still run
  });
  // The flags after the name are bubbles and cancelable, in that order; the first is read back on
  // the copy.
  dialog.dispatchEvent(model::UIEvent("CustomDialogMenuSelected", true, false, payload));
  EXPECT_EQ(passedType, "CustomDialogMenuSelected");
  EXPECT_TRUE(passedBubbles);
  // The same record object: a change through one is seen through the other.
  ASSERT_TRUE(passedOn.isRecord());
  // Compares the record held by each value, not the contents, so two equal but separate records
  // would fail here.
  EXPECT_EQ(passedOn.record(), payload.record());
  passedOn.set("value", Value("Report"));
  EXPECT_EQ(payload["value"].toText(), "Report");
}

TEST(EventDispatcher, HandlersReceiveTheSentEventItselfWithItsTargets) {
  Node root;
  Node button(&root);
  model::UIEvent sent("labelUpdated", true);
  std::vector<const Event*> seen;
  std::vector<const EventDispatcher*> current, targets;
  // The same handler is attached to both nodes and stores addresses, which tells the sent object
  // from a copy that merely looks the same.
  auto note = [&](Event& e) {
    seen.push_back(&e);
    current.push_back(e.currentTarget());
    targets.push_back(e.target());
  };
  button.addEventListener("labelUpdated", note);
  root.addEventListener("labelUpdated", note);
  button.dispatchEvent(sent);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], &sent);
  EXPECT_EQ(seen[1], &sent);
  EXPECT_EQ(current, (std::vector<const EventDispatcher*>{&button, &root}));
  EXPECT_EQ(targets, (std::vector<const EventDispatcher*>{&button, &button}));
  // Once its dispatch is over the same object can be sent again, still without a copy.
  seen.clear();
  // Sent from the root this time, which has no parent, so a single call is expected and the target
  // must be replaced, not kept from the first dispatch.
  root.dispatchEvent(sent);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0], &sent);
  EXPECT_EQ(sent.target(), &root);
}

TEST(EventDispatcher, UIEventCloneKeepsNameFlagsAndPayload) {
  Value data(platform::Record{{"result", Value("Success")}});
  model::UIEvent e("docXMLLoaded", true, false, data);
  std::unique_ptr<Event> copy = e.clone();
  // clone() returns a base pointer, so the cast checks that the copy is still a UIEvent and was
  // not cut down to a plain Event.
  EXPECT_NE(dynamic_cast<model::UIEvent*>(copy.get()), nullptr);
  EXPECT_EQ(copy->type(), "docXMLLoaded");
  EXPECT_TRUE(copy->bubbles());
  EXPECT_FALSE(copy->cancelable());
  EXPECT_EQ(copy->data().record(), data.record());
  EXPECT_EQ(e.toString(), "[ComponentEvent type=\"docXMLLoaded\" bubbles=true cancelable=false]");
}

TEST(EventDispatcher, DispatcherDestroyedByItsOwnHandlerStopsSafely) {
  // Allocated with new because the first handler deletes it while dispatchEvent() is still
  // running. From then on neither the dispatcher nor its remaining handlers may be used, so the
  // second handler must not count.
  auto* d = new EventDispatcher;
  int after = 0;
  d->addEventListener("close", [&](Event&) { delete d; });
  d->addEventListener("close", [&](Event&) { ++after; });
  d->dispatchEvent("close");
  EXPECT_EQ(after, 0);
}

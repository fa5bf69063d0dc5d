/*
 * Counts ticks on a label and in the log. Start schedules Tick by the name Describe registers, so
 * the two strings must match.
 */
#include "app/DemoTicker.h"

#include "platform/core/Log.h"

void DemoTicker::Describe(engine::TypeBuilder<DemoTicker>& t) {
  t.Field("label", &DemoTicker::label).Field("interval", &DemoTicker::interval).Op("Tick", &DemoTicker::Tick);
}

void DemoTicker::Start() { InvokeRepeating("Tick", interval, interval); }

void DemoTicker::Tick() {
  // Ticks are counted, not time: they equal seconds at the default interval of 1.
  ++ticks_;
  std::string text = "Engine running: " + std::to_string(ticks_) + " s";
  if (engine::Text* l = label.Get()) l->text = text;
  engine::Debug::Log(text);
}

void RegisterAppTypes() { engine::RegisterType<DemoTicker>("DemoTicker"); }

#pragma once
// Registers the app's own component types of the ad test bench.
void RegisterBenchTypes();

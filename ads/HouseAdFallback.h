#pragma once

// Shows the house-ad full-screen page through the registered feed manager; nothing when none is.
void ShowHouseAdFallback();

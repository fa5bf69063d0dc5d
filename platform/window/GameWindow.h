#pragma once
#include <memory>
#include <string>

namespace engine {

class Engine;

// The game's desktop window (SDL2) with its OpenGL ES 3 context and renderer. It opens the
// window, draws each frame (DrawFrame, in the engine's Draw slot), pumps the window's events into the input
// and the app's life cycle (minimised or hidden pauses the game, shown or restored resumes it,
// focus follows the keyboard; closing the window or Ctrl+Q quits) and paces the frames: vsync
// where the driver honours it, a 60 Hz cap where it does not.
//
// As a phone (Options::phone) the window shows a 2400 x 1080 landscape phone screen scaled to
// fit the desktop: the game lays out and reads its touches in the phone's pixels, the mouse is
// the touch screen and the tilt, and the keyboard does not drive (SdlPhoneInput.h).
class GameWindow {
 public:
  struct Options {
    int width = 1280;  // ignored as a phone: the window fits the phone's screen to the desktop
    int height = 720;
    std::string title = "offroad";
    bool phone = false;
  };
  enum class Failure { None, NoDisplay, NoDrawing };
  struct Opened {
    std::unique_ptr<GameWindow> window;
    Failure failure = Failure::None;
    std::string error;  // why, when there is no window
  };
  static Opened Open(const Options& options);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // The display driver the window is on ("x11", "wayland").
  std::string driver() const;
  // The window's size in the desktop's units.
  int width() const;
  int height() const;
  // Draws the engine's frame and presents it: the "renderer" subsystem's work in the Draw slot,
  // which the engine's set-up registers.
  void DrawFrame();
  // Steps the engine's frames on its clock until the window closes or the game asks to quit. In the
  // browser it hands the frames to the page and never returns: the caller's stack is unwound
  // without destructors, so what the frames use must live on the heap.
  void Run(Engine& engine);

 private:
  struct Parts;
  explicit GameWindow(std::unique_ptr<Parts> parts);
  std::unique_ptr<Parts> parts_;
};

}  // namespace engine

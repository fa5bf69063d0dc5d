// The page around the game: the loading bar, the player's folder on IndexedDB, full screen and
// landscape on the first tap, the tilt from the device's orientation, the page's visibility, and
// the levels' data fetched behind the title and as each level is chosen. window.offroad holds what
// the game reports (platform/window/WebPage.h); window.offroadPage is what the game calls back.
"use strict";

const kDataFolder = "/data";
const loading = document.getElementById("loading");
const fill = loading.querySelector(".fill");
const status = loading.querySelector(".status");
window.offroad = window.offroad || {};

function showProgress(fraction, text) {
  fill.style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
  if (text) status.textContent = text;
}

var Module = {
  canvas: document.getElementById("canvas"),
  arguments: ["--data-dir", kDataFolder, "--assets", "/assets"],
  print: (text) => console.log(text),
  printErr: (text) => console.warn(text),
  // emcc's loader reports "Downloading data... (loaded/total)" while the packages come in.
  setStatus: (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
    if (m) showProgress(Number(m[1]) / Number(m[2]), "Loading");
    else if (text) status.textContent = text.replace(/\.\.\.$/, "");
  },
  preRun: [() => {
    // The player's folder is kept in IndexedDB: read back before the game opens its store.
    FS.mkdir(kDataFolder);
    FS.mount(IDBFS, {}, kDataFolder);
    Module.addRunDependency("player-data");
    FS.syncfs(true, (error) => {
      if (error) console.warn("The player's data could not be read from the browser's storage: " + error);
      Module.removeRunDependency("player-data");
    });
  }],
  onAbort: (what) => showProgress(1, "The game could not start: " + what),
};

// Called by the game (WebPage.cpp, AssetDeliveryWeb.cpp).
window.offroadPage = {
  started() {
    loading.style.display = "none";
    fetchPackage("levels");
  },
  stopped() { document.getElementById("stopped").style.display = "flex"; },
  fetchPackage,
  // The files of the packages fetched when asked for (packages.js, written by the build).
  packageFiles: new Set(Object.values(window.offroadPackageFiles || {}).flat()),
};

// Packages of data fetched while the game runs: "levels" (what every level needs) behind the
// title, and each level's own files ("Level07": its terrain, road and props) when the game asks
// for them as that level is chosen. window.offroad.packages holds each one's state for the game
// (AssetDeliveryWeb.cpp): {loaded, total, ready, error}. Each package is fetched here, so that
// its progress and its failure are known, then handed to the loader emscripten's file packager
// wrote for it (NAME.data.js), which puts its files into /assets.
const fetchedData = {};
Module.getPreloadedPackage = (file) => {
  const data = fetchedData[file] || null;
  delete fetchedData[file];
  return data;
};
function fetchPackage(name) {
  const packages = window.offroad.packages || (window.offroad.packages = {});
  if (packages[name] && !packages[name].error) return;  // on its way or in; a failed one is tried again
  const state = packages[name] = { loaded: 0, total: 0, ready: false, error: "" };
  const file = name + ".data";
  const fail = (why) => {
    state.error = `${file}: ${why}`;
    console.warn("The game's data could not be fetched: " + state.error);
  };
  fetch(file).then(async (response) => {
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    state.total = Number(response.headers.get("Content-Length")) || 0;
    const parts = [];
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      state.loaded += value.length;
      state.total = Math.max(state.total, state.loaded);  // a compressed answer's length is smaller
    }
    const data = new Uint8Array(state.loaded);
    let at = 0;
    for (const part of parts) { data.set(part, at); at += part.length; }
    fetchedData[file] = data.buffer;
    const script = document.createElement("script");
    script.src = name + ".data.js";
    // The loader unpacks the data as it runs (the game has started), before its load event.
    script.onload = () => {
      if (fetchedData[file]) fail(`${script.src} did not take its data`);
      else state.ready = true;
    };
    script.onerror = () => fail(`${name}.data.js could not be loaded`);
    document.body.appendChild(script);
  }).catch((e) => fail(e.message || String(e)));
}

// The game takes every touch on its canvas: the browser neither scrolls nor zooms the page under a
// finger, and reports each finger's moves to the game as they happen.
for (const type of ["touchstart", "touchmove"])
  document.addEventListener(type, (e) => { if (e.cancelable) e.preventDefault(); }, { passive: false, capture: true });
// Chromium hands this page its touches as not cancelable (the page takes every touch, so there is
// nothing to scroll) and, with only blocking listeners for them, drops every move of such a touch:
// a finger's drag never reached the game. A passive listener for the moves on the window has them
// delivered.
window.addEventListener("touchmove", () => {}, { passive: true });

// Full screen and landscape on the first touch or click, where the browser allows; and the
// permission for the motion sensors where the browser asks for one (iOS).
let firstTap = true;
function onFirstTap() {
  if (!firstTap) return;
  firstTap = false;
  const root = document.documentElement;
  const full = root.requestFullscreen || root.webkitRequestFullscreen;
  if (full && !document.fullscreenElement && window.matchMedia("(pointer: coarse)").matches) {
    Promise.resolve(full.call(root, { navigationUI: "hide" }))
      .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("landscape"))
      .catch(() => {});
  }
  if (window.DeviceOrientationEvent && typeof DeviceOrientationEvent.requestPermission === "function")
    DeviceOrientationEvent.requestPermission().catch(() => {});
}
window.addEventListener("touchend", onFirstTap, { passive: true });
window.addEventListener("click", onFirstTap);

// The device's orientation as the accelerometer's reading (m/s², gravity only) along the screen's
// axes as the game reads them: x up the screen, y to its right, z out of it.
function screenAngle() {
  if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
  return typeof window.orientation === "number" ? window.orientation : 0;
}
window.addEventListener("deviceorientation", (e) => {
  if (e.beta === null || e.gamma === null || !Module._offroad_feed_acceleration) return;
  const g = 9.80665, rad = Math.PI / 180;
  const b = e.beta * rad, c = e.gamma * rad;
  // Gravity in the device's own frame (x right, y up the long side, z out of the screen).
  const dx = -Math.cos(b) * Math.sin(c) * g, dy = Math.sin(b) * g, dz = Math.cos(b) * Math.cos(c) * g;
  // Turned to the screen's frame for the way it is held.
  const a = screenAngle() * rad;
  const right = dx * Math.cos(a) - dy * Math.sin(a);
  const up = dx * Math.sin(a) + dy * Math.cos(a);
  Module._offroad_feed_acceleration(up, right, dz);
});

// A phone turned upright while a level is being driven: the "turn your phone" card covers the game,
// so the level is paused as the phone's back button pauses it, instead of its countdown running on
// under the card. The HUD's pause button is shown only while the level runs unpaused.
const upright = window.matchMedia("(orientation: portrait) and (max-width: 900px)");
upright.addEventListener("change", (e) => {
  if (!e.matches || !Module._offroad_press_back) return;
  const driving = Module.ccall("offroad_control_centre", "string", ["string"], ["Canvas/GamePlayPanel/PauseButton"]) !== "";
  if (driving) Module._offroad_press_back();
});

// Hidden (another tab, the home screen, a closed tab) pauses the game and saves the player's data.
function reportVisibility(hidden) {
  if (Module._offroad_page_visibility) Module._offroad_page_visibility(hidden ? 1 : 0);
}
document.addEventListener("visibilitychange", () => reportVisibility(document.visibilityState === "hidden"));
window.addEventListener("pagehide", () => reportVisibility(true));
window.addEventListener("pageshow", (e) => { if (e.persisted) reportVisibility(false); });

if ("serviceWorker" in navigator && location.protocol !== "file:")
  navigator.serviceWorker.register("service-worker.js").catch(() => {});

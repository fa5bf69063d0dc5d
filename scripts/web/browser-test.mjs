// The web game played in Debian's headless Chromium as a 2400 x 1080 landscape phone with touch:
//   node scripts/web/browser-test.mjs BUILD_DIR SHOTS_DIR
// It serves BUILD_DIR on 127.0.0.1, plays title -> Play (pressed on a phone with a camera cut-out,
// which the game is drawn clear of) -> garage (a drag turns the vehicle) -> SELECT -> level 1, holds
// the gas with one finger and steers with another, switches to Tilt and steers by the device's
// orientation, turns the phone upright (the level pauses) and back to resume it, pauses from the
// HUD to restart the level and lets the autopilot finish it, then goes back to the garage, earns coins from the rewarded advert and buys the Dune
// Buggy, reloads the page and finds the coins, the bought vehicle, the finished level and the
// opened one kept. Only level 1's own data package is fetched for level 1; level 2's, refused by
// the server, ends its load with the reason and the title again. Every wait is for the page's state (what the game reports,
// platform/window/WebPage.h), under a generous time-out; nothing waits a fixed time to be right.
// Prints the time to the title's first frame and the frames per second while driving.
//
// The phone is 960 x 432 CSS pixels. It draws at 2.5 device pixels each (2400 x 1080) for the
// screenshots and the frame rate, and at one the rest of the time: the browser draws WebGL in
// software here, and six times the pixels on every frame would make up most of the test's cost.
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { createRequire } from "node:module";

const [buildDir, shotsDir] = process.argv.slice(2);
const require = createRequire(process.env.OFFROAD_PUPPETEER_DIR + "/");
const puppeteer = require("puppeteer-core");
const kWidth = 960, kHeight = 432;  // CSS pixels
const kPhoneScale = 2.5;              // device pixels per CSS pixel: 2400 x 1080
const kLightScale = 1;
const kLong = 180000;  // a loaded 2-core machine compiles and draws slowly: waits are generous

// --- a static server for the build folder, on the loopback address only ---
const types = { ".html": "text/html", ".js": "text/javascript", ".mjs": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".webmanifest": "application/manifest+json", ".png": "image/png" };
// Files named in `refused` are answered 404, as a server that lost them would.
const refused = new Set();
const served = [];
function serve(root) {
  const server = http.createServer((req, res) => {
    const wanted = decodeURIComponent(new URL(req.url, "http://127.0.0.1").pathname);
    served.push(wanted);
    if (refused.has(wanted)) { res.writeHead(404); res.end(); return; }
    let relative = path.normalize(wanted).replace(/^([/\\])+/, "");
    if (relative === "" || relative.endsWith("/")) relative += "index.html";
    const file = path.join(path.resolve(root), relative);
    if (!file.startsWith(path.resolve(root))) { res.writeHead(403); res.end(); return; }
    fs.readFile(file, (error, data) => {
      if (error) { res.writeHead(404); res.end(); return; }
      res.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
      res.end(data);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// --- checks: each one named, counted, and the run goes on after a failed one where it can ---
let passed = 0, failed = 0;
function check(ok, what, detail = "") {
  if (ok) { passed++; console.log(`ok   ${what}${detail ? ": " + detail : ""}`); }
  else { failed++; console.log(`FAIL ${what}${detail ? ": " + detail : ""}`); }
  return ok;
}

const viewport = (scale) => ({ width: kWidth, height: kHeight, deviceScaleFactor: scale, isMobile: true, hasTouch: true, isLandscape: true });
// The canvas follows the page's scale on the game's next frame; a few more frames draw at it.
async function drawAt(page, scale) {
  await page.setViewport(viewport(scale));
  const width = Math.round(kWidth * scale);
  await waitFor(page, `the canvas ${width} pixels wide`, (w) => document.getElementById("canvas").width === w, width);
  await framesPass(page, 3);
}

const logLines = [];
async function openPage(browser, url) {
  const page = await browser.newPage();
  page.on("console", (m) => { logLines.push(m.text()); if (process.env.OFFROAD_WEB_LOG) console.log("page: " + m.text()); });
  page.on("pageerror", (e) => logLines.push("page error: " + e.message));
  await page.setViewport(viewport(kLightScale));
  const cdp = await page.target().createCDPSession();
  await page.goto(url);
  watchForStop(page);
  return { page, cdp };
}

// A game that has stopped (it quit, as after a failure on its menu) draws no more frames: the
// page is closed at once, so that every later step fails at once instead of waiting out its
// time-out (hours for the whole test).
function watchForStop(page) {
  const timer = setInterval(async () => {
    const stopped = await page.evaluate(() => window.offroad && window.offroad.stopped === true).catch(() => false);
    if (!stopped) return;
    clearInterval(timer);
    check(false, "the game keeps running", `it stopped\n${tail()}`);
    await page.close().catch(() => {});
  }, 2000);
  page.once("close", () => clearInterval(timer));
}

function tail() { return logLines.filter((l) => !l.startsWith("ads sdk:")).slice(-25).join("\n"); }

async function waitFor(page, what, fn, arg, timeout = kLong) {
  try {
    await page.waitForFunction(fn, { timeout, polling: 100 }, arg);
    return true;
  } catch (e) {
    console.log(`waiting for ${what} failed (${e.message})\n--- the page's last lines ---\n${tail()}`);
    return false;
  }
}

// What the game answers (WebPage.h).
const ask = (page, fn, arg) => page.evaluate((f, a) => Module.ccall(f, "string", ["string"], [a]), fn, arg);
async function centre(page, control) {
  const text = await ask(page, "offroad_control_centre", control);
  if (!text) return null;
  const [x, y] = text.split(" ").map(Number);
  return { x, y };
}
async function objectState(page, name) {
  const text = await ask(page, "offroad_object_state", name);
  if (!text) return null;
  const [x, y, z, yaw] = text.split(" ").map(Number);
  return { x, y, z, yaw };
}
const stored = (page, key) => ask(page, "offroad_store_value", key);
const frames = (page) => page.evaluate(() => window.offroad.frames || 0);
// Waits until the game has drawn `count` more frames: the game has seen what came before.
async function framesPass(page, count) {
  const start = await frames(page);
  return waitFor(page, `${count} frames`, (n) => window.offroad.frames >= n, start + count);
}
const controlShown = (control) => (c) => Module.ccall("offroad_control_centre", "string", ["string"], [c]) !== "";

// Touches through the DevTools protocol: each finger has its own id.
// A touch point of a finger's size is taken for a palm and its moves are not reported: the points
// are as small as puppeteer's own.
const touch = (cdp, type, points) => cdp.send("Input.dispatchTouchEvent", {
  type, touchPoints: points.map((p) => ({ x: Math.round(p.x), y: Math.round(p.y), id: p.id, radiusX: 0.5, radiusY: 0.5, force: 0.5 })) });
// Each finger put down gets a new identifier, as on a phone.
let lastFinger = 0;
const finger = () => ++lastFinger;
async function tap(page, cdp, at) {
  await touch(cdp, "touchStart", [{ ...at, id: finger() }]);
  await framesPass(page, 3);
  await touch(cdp, "touchEnd", []);
  await framesPass(page, 3);
}
// A drag with one finger, each move waited for until the game has it (the pointer where the
// finger is: offroad_input_state), so a move the browser never delivers fails here, by name.
// A touch reaches the game as a fraction of the canvas, so a pixel may come back one lower.
const pointerAt = (x) => {
  const m = /^held at (-?\d+),/.exec(Module.ccall("offroad_input_state", "string", ["string"], [""]));
  return m !== null && Math.abs(Number(m[1]) - x) <= 1;
};
async function drag(page, cdp, from, to, steps = 12) {
  const id = finger();
  await touch(cdp, "touchStart", [{ ...from, id }]);
  let followed = await waitFor(page, "the finger down", pointerAt, Math.round(from.x), 20000);
  for (let i = 1; followed && i <= steps; i++) {
    const at = { x: from.x + (to.x - from.x) * i / steps, y: from.y + (to.y - from.y) * i / steps };
    await touch(cdp, "touchMove", [{ ...at, id }]);
    followed = await waitFor(page, `the finger at ${Math.round(at.x)}`, pointerAt, Math.round(at.x), 20000);
  }
  await touch(cdp, "touchEnd", []);
  await framesPass(page, 3);
  return followed;
}

async function tapControl(page, cdp, control) {
  if (!await waitFor(page, control, controlShown(control), control)) return false;
  await tap(page, cdp, await centre(page, control));
  return true;
}

// A full-screen advert covers the game now and then (the simulated SDK, as on the desktop): the
// test closes it with its close control, as a player would. The SDK's log says when one shows.
const kFullScreen = /^ads sdk: (app_open|interstitial|rewarded|rewarded_interstitial|second_network)\b.* (presented|opened|dismissed|closed)$/;
function lastAdvertEvent() {
  const events = logLines.filter((l) => kFullScreen.test(l) || /^ads view: closed/.test(l));
  return events.length > 0 ? events[events.length - 1] : "";
}
const advertShown = () => / (presented|opened)$/.test(lastAdvertEvent());
const rewardedShown = () => /^ads sdk: rewarded\b.* (presented|opened)$/.test(lastAdvertEvent());
// One advert may wait for another to close (an app-open advert behind an interstitial): after a
// close the test looks again once the game has drawn a few frames.
async function closeAdverts(page, cdp, most = 5) {
  for (let i = 0; i < most && advertShown(); i++) {
    // The advert's card is laid out on the canvas, which sits inside the phone's safe area.
    const c = await page.evaluate(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return { x: r.x, y: r.y, w: r.width, h: r.height }; });
    const u = c.h / 720, pw = Math.min(c.w * 0.9, 800 * u), ph = Math.min(c.h * 0.86, 460 * u);
    await tap(page, cdp, { x: c.x + (c.w - pw) / 2 + pw - 38 * u, y: c.y + (c.h - ph) / 2 + 38 * u });
    await framesPass(page, 15);
  }
}

// Presses a control until `then` is shown: an advert that opened just before the press takes the
// touch, so it is closed and the press made again.
async function press(page, cdp, control, then, timeout = kLong) {
  for (let attempt = 0; attempt < 4; attempt++) {
    await closeAdverts(page, cdp);
    if (!await waitFor(page, control, controlShown(control), control)) return false;
    await tap(page, cdp, await centre(page, control));
    if (await waitFor(page, then, controlShown(then), then, attempt < 3 ? 20000 : timeout)) return true;
  }
  return false;
}

// A screenshot at the phone's full 2400 x 1080 (`keep`: and the page stays drawn at it).
async function shot(page, name, keep = false) {
  if (!shotsDir) return;
  await drawAt(page, kPhoneScale);
  fs.mkdirSync(shotsDir, { recursive: true });
  await page.screenshot({ path: path.join(shotsDir, `web-${name}.png`) });
  if (!keep) await drawAt(page, kLightScale);
}

// Coins from the rewarded advert behind "+100 coins" until the balance is over `wanted`. The
// advert pays once its countdown has run; a press that brings no video (none to fill yet) is made
// again. Returns the balance.
async function earnCoins(page, cdp, wanted) {
  let coins = Number(await stored(page, "Coins") || 0);
  for (let attempt = 0; coins <= wanted && attempt < 12; attempt++) {
    await closeAdverts(page, cdp);
    if (!await tapControl(page, cdp, "Canvas/TopBar/FreeCoins")) break;
    for (let i = 0; i < 60 && !advertShown(); i++) await framesPass(page, 5);
    if (advertShown()) {
      // The rewarded video is watched until its card says the reward is earned (the countdown runs
      // on the page's clock, so a count of frames would be too short on a fast machine and idle on a
      // slow one). An advert of another format that came up first is closed, and the video comes
      // up after it.
      const seen = logLines.length;
      const due = () => logLines.slice(seen).some((l) => /^ads view: .* reward is due$/.test(l));
      for (let i = 0; i < 400 && advertShown() && !due(); i++) {
        if (rewardedShown()) await framesPass(page, 5);
        else await closeAdverts(page, cdp, 1);
      }
      const paid = due();
      await closeAdverts(page, cdp);
      if (paid)
        await waitFor(page, "the reward", (from) => Number(Module.ccall("offroad_store_value", "string", ["string"], ["Coins"]) || 0) > from,
                      coins, 20000);
    }
    coins = Number(await stored(page, "Coins") || 0);
  }
  return coins;
}

const kept = (page) => page.evaluate(() => {
  const get = (k) => Module.ccall("offroad_store_value", "string", ["string"], [k]);
  return { coins: get("Coins"), opened: get("RoboLevelCompleted"), vehicles: get("vehicles"), bought: get("2"),
           controls: get("Controls"), best: Module.ccall("offroad_best_time", "string", ["string"], ["1"]) };
});

async function main() {
  const server = await serve(buildDir);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "offroad-web-profile-"));
  const browser = await puppeteer.launch({
    executablePath: process.env.OFFROAD_CHROMIUM || "/usr/bin/chromium", headless: "new", userDataDir: profile,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--ignore-gpu-blocklist",
           "--autoplay-policy=no-user-gesture-required"],
  });
  try {
    let { page, cdp } = await openPage(browser, url);
    if (!check(await waitFor(page, "the title's first frame", () => window.offroad && window.offroad.frames > 0), "the title screen draws"))
      return;
    const firstFrameMs = await page.evaluate(() => window.offroad.firstFrameMs);
    console.log(`web: time to the title's first frame ${(firstFrameMs / 1000).toFixed(2)} s`);
    // The app-open advert comes up over the title within seconds of the start: closed first.
    for (let i = 0; i < 100 && !advertShown(); i++) await framesPass(page, 5);
    await closeAdverts(page, cdp);
    check(await waitFor(page, "the Play button", controlShown("Canvas/MainMenu/Play"), "Canvas/MainMenu/Play"), "the title shows Play");
    const coinsAtStart = Number(await stored(page, "Coins") || 0);
    await shot(page, "title");

    // A phone with a camera cut-out on the left and a home bar below: the game is drawn inside the
    // safe area and its buttons take touches there. Play is pressed so, then the cut-out goes.
    const inset = { left: 44, right: 20, top: 0, bottom: 21 };
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: inset });
    const safe = { x: inset.left, y: inset.top, width: kWidth - inset.left - inset.right, height: kHeight - inset.top - inset.bottom };
    const inSafeArea = (want) => {
      const r = document.getElementById("canvas").getBoundingClientRect();
      return r.x === want.x && r.y === want.y && r.width === want.width && r.height === want.height &&
             document.getElementById("canvas").width === want.width;
    };
    const fitted = await waitFor(page, "the canvas inside the safe area", inSafeArea, safe, 20000);
    await framesPass(page, 3);
    // The garage: a drag turns the turntable.
    check(await press(page, cdp, "Canvas/MainMenu/Play", "Canvas/Garage/1/Select") && fitted,
          "Play opens the garage, pressed on a phone whose cut-out and home bar the game is drawn clear of");
    await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { left: 0, right: 0, top: 0, bottom: 0 } });
    await waitFor(page, "the canvas on the whole page", inSafeArea, { x: 0, y: 0, width: kWidth, height: kHeight }, 20000);
    await framesPass(page, 20);
    const before = await objectState(page, "Turntable");
    check(await drag(page, cdp, { x: kWidth * 0.375, y: kHeight * 0.55 }, { x: kWidth * 0.625, y: kHeight * 0.55 }),
          "the game follows a finger's drag");
    // The turntable eases towards where the drag left it.
    await waitFor(page, "the turntable to turn", (from) => {
      const now = Module.ccall("offroad_object_state", "string", ["string"], ["Turntable"]);
      return now && Math.abs(Number(now.split(" ")[3]) - from) > 2;
    }, before ? before.yaw : 0, 30000);
    const after = await objectState(page, "Turntable");
    check(before && after && Math.abs(after.yaw - before.yaw) > 2, "a drag turns the garage's vehicle",
          `yaw ${before && before.yaw} -> ${after && after.yaw}`);
    await shot(page, "garage");

    // SELECT the Scout, then level 1 on the level map.
    check(await press(page, cdp, "Canvas/Garage/1/Select", "Canvas/LevelMap/Level1"), "SELECT opens the level map");
    const beforeLevel = served.filter((f) => /^\/Level\d\d\.data$/.test(f));
    check(await press(page, cdp, "Canvas/LevelMap/Level1", "Canvas/GamePlayPanel/Gas"), "level 1 loads");
    const levelData = served.filter((f) => /^\/Level\d\d\.data$/.test(f));
    check(beforeLevel.length === 0 && levelData.length === 1 && levelData[0] === "/Level01.data",
          "the menus fetch no level's own data, and choosing level 1 fetches only its own", `before: [${beforeLevel}], after: [${levelData}]`);
    // An interstitial comes up as the level starts: closed first.
    for (let i = 0; i < 60 && !advertShown(); i++) await framesPass(page, 5);
    await closeAdverts(page, cdp);
    await framesPass(page, 60);  // settled on its wheels
    const vehicle = "Car1";

    // One finger holds the gas, then another the right arrow, drawn at the phone's full size while
    // the frame rate is measured.
    const gas = await centre(page, "Canvas/GamePlayPanel/Gas");
    const right = await centre(page, "Canvas/GamePlayPanel/Right");
    const start = await objectState(page, vehicle);
    const gasFinger = finger(), steerFinger = finger();
    await touch(cdp, "touchStart", [{ ...gas, id: gasFinger }]);
    await framesPass(page, 90);
    const driven = await objectState(page, vehicle);
    check(start && driven && Math.hypot(driven.x - start.x, driven.z - start.z) > 3, "the gas held by a finger drives the vehicle",
          start && driven ? `${Math.hypot(driven.x - start.x, driven.z - start.z).toFixed(1)} m` : "no vehicle");
    await drawAt(page, kPhoneScale);
    const turning = await objectState(page, vehicle);
    await touch(cdp, "touchStart", [{ ...gas, id: gasFinger }, { ...right, id: steerFinger }]);
    const t0 = await page.evaluate(() => [performance.now(), window.offroad.frames]);
    await framesPass(page, 60);
    const t1 = await page.evaluate(() => [performance.now(), window.offroad.frames]);
    const fps = (t1[1] - t0[1]) / ((t1[0] - t0[0]) / 1000);
    console.log(`web: ${fps.toFixed(1)} frames per second while driving level 1 at ${kWidth * kPhoneScale}x${kHeight * kPhoneScale}`);
    const steered = await objectState(page, vehicle);
    check(turning && steered && Math.abs(steered.yaw - turning.yaw) > 3, "a second finger on the right arrow steers",
          `yaw ${turning && turning.yaw} -> ${steered && steered.yaw}`);
    await shot(page, "driving-touch");
    await touch(cdp, "touchEnd", [{ ...gas, id: gasFinger }]);
    await touch(cdp, "touchEnd", []);

    // Tilt: the device's orientation steers.
    await closeAdverts(page, cdp);
    await tapControl(page, cdp, "Canvas/GamePlayPanel/TiltButton");
    check(await waitFor(page, "Tilt stored", () => Module.ccall("offroad_store_value", "string", ["string"], ["Controls"]) === "Tilt"),
          "the HUD switches to Tilt");
    await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: 0, gamma: 0 });
    const gasTilt = await centre(page, "Canvas/GamePlayPanel/Gas");
    await touch(cdp, "touchStart", [{ ...(gasTilt || gas), id: finger() }]);
    await framesPass(page, 30);
    const level = await objectState(page, vehicle);
    await cdp.send("DeviceOrientation.setDeviceOrientationOverride", { alpha: 0, beta: -30, gamma: 0 });
    await framesPass(page, 60);
    const tilted = await objectState(page, vehicle);
    check(level && tilted && Math.abs(tilted.yaw - level.yaw) > 3, "tilting the phone steers", `yaw ${level && level.yaw} -> ${tilted && tilted.yaw}`);
    await shot(page, "driving-tilt");
    await touch(cdp, "touchEnd", []);
    await cdp.send("DeviceOrientation.clearDeviceOrientationOverride");

    // The phone turned upright mid-level: the card asks to turn it back and the level pauses under
    // it; turned back, the pause card's Resume returns to the level.
    await page.setViewport({ ...viewport(kLightScale), width: kHeight, height: kWidth, isLandscape: false });
    const asked = await waitFor(page, "the turn-your-phone card", () => getComputedStyle(document.getElementById("turn")).display !== "none", undefined, 20000);
    const pausedUpright = await waitFor(page, "the pause panel", controlShown("Canvas/PausePanel/Card/ResumeButton"), "Canvas/PausePanel/Card/ResumeButton", 20000);
    await page.setViewport(viewport(kLightScale));
    check(asked && pausedUpright, "a phone turned upright is asked to turn back, and the level pauses under the card");
    check(await press(page, cdp, "Canvas/PausePanel/Card/ResumeButton", "Canvas/GamePlayPanel/Gas"), "resume returns to the level");

    // The level restarted from the pause panel and finished by the autopilot (the desktop's
    // --autopilot driver, gameplay/Autopilot.h): its end is the game's own, which pays the coins,
    // keeps the best time and opens level 2.
    check(await press(page, cdp, "Canvas/GamePlayPanel/PauseButton", "Canvas/PausePanel/Card/RestartButton"), "the HUD's pause shows the pause panel");
    check(await press(page, cdp, "Canvas/PausePanel/Card/RestartButton", "Canvas/GamePlayPanel/Gas"), "the pause panel restarts the level");
    for (let i = 0; i < 30 && !advertShown(); i++) await framesPass(page, 5);
    await closeAdverts(page, cdp);
    const coinsBeforeFinish = Number(await stored(page, "Coins") || 0);
    check(await page.evaluate(() => Module.ccall("offroad_start_autopilot", "number", [], [])) === 1, "the autopilot takes the wheel");
    const ended = await waitFor(page, "the level's end", () => {
      const shown = (c) => Module.ccall("offroad_control_centre", "string", ["string"], [c]) !== "";
      return shown("Canvas/LevelCompletePanel/Card/MainMenuButton") || shown("Canvas/GameOverPanel/Card/MainMenuButton");
    }, undefined, 600000);
    check(ended && await page.evaluate(controlShown("Canvas/LevelCompletePanel/Card/MainMenuButton"), "Canvas/LevelCompletePanel/Card/MainMenuButton"),
          "the autopilot finishes level 1");
    await closeAdverts(page, cdp);
    await shot(page, "level-complete");
    const finished = await kept(page);
    check(Number(finished.coins) > coinsBeforeFinish && finished.opened === "2" && Number(finished.best) > 0,
          "the finish pays coins, keeps a best time and opens level 2", JSON.stringify(finished));

    // Back to the garage: coins from the rewarded advert, then the Dune Buggy bought with them and
    // some left over, so that the balance the reload must keep is not the empty one.
    check(await press(page, cdp, "Canvas/LevelCompletePanel/Card/MainMenuButton", "Canvas/MainMenu/Play"), "the main menu after the level");
    check(await press(page, cdp, "Canvas/MainMenu/Play", "Canvas/Garage/1/Select"), "Play opens the garage again");
    const price = 600;
    const coinsBeforeAdverts = Number(await stored(page, "Coins") || 0);
    const coins = await earnCoins(page, cdp, price);
    check(coins > price && coins > coinsBeforeAdverts, "the rewarded advert pays coins", `${coinsBeforeAdverts} -> ${coins} coins`);
    await closeAdverts(page, cdp);
    check(await press(page, cdp, "Canvas/Garage/1/Next", "Canvas/Garage/2/Buy"), "the garage browses to the Dune Buggy");
    await tapControl(page, cdp, "Canvas/Garage/2/Buy");
    check(await waitFor(page, "the Dune Buggy owned", () => Module.ccall("offroad_store_value", "string", ["string"], ["2"]) === "Unlocked"),
          "BUY buys the Dune Buggy");
    const coinsAfterBuy = Number(await stored(page, "Coins") || 0);
    check(coinsAfterBuy === coins - price, "the purchase takes its price", `${coins} -> ${coinsAfterBuy}`);

    // What the store holds, then a reload.
    const wrote = await kept(page);
    const syncs = await page.evaluate(() => window.offroad.storageSyncs || 0);
    check(syncs > 0, "the store's writes reach the browser's storage", `${syncs} syncs`);
    ({ page, cdp } = await (async () => { await page.close(); return openPage(browser, url); })());
    check(await waitFor(page, "the title after the reload", () => window.offroad && window.offroad.frames > 0), "the reloaded page draws");
    const reloaded = await kept(page);
    check(wrote.coins !== "" && reloaded.coins === wrote.coins && reloaded.vehicles === wrote.vehicles &&
          wrote.bought === "Unlocked" && reloaded.bought === "Unlocked" && reloaded.controls === "Tilt",
          "a reload keeps the coins, the bought vehicle and the controls", JSON.stringify(reloaded));
    check(reloaded.opened === "2" && reloaded.best === wrote.best && Number(reloaded.best) > 0,
          "a reload keeps the finished level's best time and the level it opened", `level 2 open: ${reloaded.opened === "2"}, best ${reloaded.best} s`);
    console.log(`web: coins at the start ${coinsAtStart}, after the reload ${reloaded.coins}`);

    // Level 2's own data lost on the server: choosing it says why it cannot be played, and the
    // game goes back to its title.
    refused.add("/Level02.data");
    for (let i = 0; i < 100 && !advertShown(); i++) await framesPass(page, 5);
    await closeAdverts(page, cdp);
    await press(page, cdp, "Canvas/MainMenu/Play", "Canvas/Garage/1/Select");
    await press(page, cdp, "Canvas/Garage/1/Select", "Canvas/LevelMap/Level2");
    const seen = logLines.length;
    await closeAdverts(page, cdp);
    await tapControl(page, cdp, "Canvas/LevelMap/Level2");
    let reason = "";
    for (let i = 0; i < 200 && !reason; i++) {
      reason = logLines.slice(seen).find((l) => /Scene couldn't be loaded: .*Level02\.data: HTTP 404/.test(l)) || "";
      if (!reason) await framesPass(page, 5);
    }
    check(reason !== "" && await waitFor(page, "the title again", controlShown("Canvas/MainMenu/Play"), "Canvas/MainMenu/Play"),
          "a level whose data cannot be fetched says why and returns to the title", reason);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => { failed++; console.log(`FAIL the browser test stopped: ${e.stack || e}\n${tail()}`); })
  .finally(() => {
    console.log(`${passed} passed, ${failed} failed`);
    process.exit(failed ? 1 : 0);
  });

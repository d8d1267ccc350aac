// Plays the browser build in headless chromium: the page loads, the round reaches READY, a touch
// drag shoots and the score changes, the page is hidden (the save goes to IndexedDB), a reload finds
// the returning player's save, a mouse drag shoots too; then a screenshot, and with PLINKORA_WEB_FPS
// the frame rate with 100 balls or more in flight.
//   node web/browser-test.mjs BUILD_WEB_DIR OUT_DIR
// Prints one line per check and the measured numbers; exits non-zero on the first failed check.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [webDir, outDir] = process.argv.slice(2);
if (!webDir || !outDir) {
  console.error("usage: node browser-test.mjs BUILD_WEB_DIR OUT_DIR");
  process.exit(2);
}
const chromium = process.env.PLINKORA_CHROMIUM || "/usr/bin/chromium";
const measureFps = process.env.PLINKORA_WEB_FPS === "1";
fs.mkdirSync(outDir, { recursive: true });

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream" };
// Only the build's own files, by their plain names: nothing outside the folder is served.
const server = http.createServer((req, res) => {
  const name = new URL(req.url, "http://x").pathname.replace(/^\/+/, "") || "index.html";
  if (!/^[A-Za-z0-9_.-]+$/.test(name) || !fs.existsSync(path.join(webDir, name))) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream",
                       "Cache-Control": "no-store" });
  fs.createReadStream(path.join(webDir, name)).pipe(res);
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
const url = `http://127.0.0.1:${server.address().port}/?test`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), "plinkora-chromium-"));
const browser = await puppeteer.launch({
  executablePath: chromium,
  headless: true,
  userDataDir: profile,
  args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
         "--autoplay-policy=no-user-gesture-required", "--no-first-run", "--mute-audio"],
});
let failed = false;
const lines = [];
const check = (ok, what) => {
  console.log(`browser test: ${ok ? "ok" : "FAILED"}: ${what}`);
  if (!ok) throw new Error(what);
};
try {
  const page = await browser.newPage();
  page.on("console", (m) => lines.push(m.text()));
  page.on("pageerror", (e) => lines.push("page error: " + e.message));
  const width = 450, height = 975;
  await page.setViewport({ width, height, deviceScaleFactor: 1, hasTouch: true, isMobile: true });

  const ready = async (what, timeout = 60000) => {
    await page.waitForFunction(() => window.plinkora && window.plinkora.firstFrameMs > 0 &&
                                      window.plinkora.state() === "READY", { timeout, polling: 100 });
    check(true, what);
  };
  // The round's own aim: pull from the middle of the field down and to the left, let go.
  const from = { x: width * 0.5, y: height * 0.68 }, to = { x: width * 0.04, y: height * 0.74 };
  const touchShot = async () => {
    await page.touchscreen.touchStart(from.x, from.y);
    for (let k = 1; k <= 10; ++k) {
      await page.touchscreen.touchMove(from.x + (to.x - from.x) * k / 10, from.y + (to.y - from.y) * k / 10);
    }
    await page.touchscreen.touchEnd();
  };
  const mouseShot = async () => {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(to.x, to.y, { steps: 10 });
    await page.mouse.up();
  };

  await page.goto(url, { waitUntil: "load" });
  await ready("the page loads and the round reaches READY");
  const firstFrame = await page.evaluate(() => window.plinkora.firstFrameMs);
  const firstSave = await page.evaluate(() => window.plinkora.save());
  check(firstSave.firstPlay === 1, "a new browser profile starts a new player's save");

  const before = await page.evaluate(() => window.plinkora.score());
  await touchShot();
  await page.waitForFunction((s) => window.plinkora.score() !== s, { timeout: 30000, polling: 100 }, before);
  check(true, `a touch drag shoots and the score changes (${before} -> ${await page.evaluate(() => window.plinkora.score())})`);

  // The page is hidden (another tab, the phone locked): the game saves and the page copies the
  // save to IndexedDB. Headless tabs stay visible, so the page is told it is hidden as a browser would.
  const synced = await page.evaluate(() => window.plinkora.sync().done);
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "visibilityState", { value: h ? "hidden" : "visible", configurable: true });
    Object.defineProperty(document, "hidden", { value: h, configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);
  await setHidden(true);
  await page.waitForFunction((n) => window.plinkora.sync().done > n && !window.plinkora.sync().busy,
                             { timeout: 30000, polling: 100 }, synced);
  check(true, "hiding the page saves and copies the save to the browser's storage");
  await setHidden(false);

  await page.reload({ waitUntil: "load" });
  await ready("after a reload the round reaches READY again");
  const again = await page.evaluate(() => window.plinkora.save());
  check(again.loaded && again.firstPlay === 0, "the reloaded page finds the returning player's save");

  const mouseBefore = await page.evaluate(() => window.plinkora.score());
  await mouseShot();
  await page.waitForFunction((s) => window.plinkora.score() !== s, { timeout: 30000, polling: 100 }, mouseBefore);
  check(true, "a mouse drag shoots too");
  await new Promise((r) => setTimeout(r, 700));
  await page.screenshot({ path: path.join(outDir, "browser.png") });
  console.log(`browser test: first frame ${firstFrame.toFixed(0)} ms after navigation`);

  if (measureFps) {
    await page.waitForFunction(() => window.plinkora.state() === "READY", { timeout: 120000, polling: 100 });
    check(await page.evaluate(() => window.plinkora.extraBalls(150)) === 1, "the test page adds balls");
    await touchShot();
    await page.waitForFunction(() => window.plinkora.ballsInFlight() >= 100, { timeout: 30000, polling: 16 });
    const fps = await page.evaluate(() => new Promise((resolve) => {
      const times = [], balls = [];
      const step = (t) => {
        times.push(t);
        balls.push(window.plinkora.ballsInFlight());
        if (times.length < 180 && window.plinkora.ballsInFlight() >= 100) requestAnimationFrame(step);
        else resolve({ frames: times.length - 1, seconds: (times[times.length - 1] - times[0]) / 1000,
                       minBalls: Math.min(...balls), maxBalls: Math.max(...balls) });
      };
      requestAnimationFrame(step);
    }));
    await page.screenshot({ path: path.join(outDir, "browser-balls.png") });
    console.log(`browser test: ${(fps.frames / fps.seconds).toFixed(1)} fps over ${fps.frames} frames ` +
                `with ${fps.minBalls}-${fps.maxBalls} balls in flight`);
  }
} catch (e) {
  failed = true;
  console.error(`browser test: ${e.message}`);
  console.error("browser test: the page's last lines:\n  " + lines.slice(-25).join("\n  "));
} finally {
  fs.writeFileSync(path.join(outDir, "console.log"), lines.join("\n") + "\n");
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);

import { launch, openProgram, waitIdle } from "./page.mjs";
const browser = await launch();
const page = await openProgram(browser);
const session = await page.context().newCDPSession(page);
await session.send("Profiler.enable");
await session.send("Profiler.setSamplingInterval", { interval: 20 });
const self = new Map(), total = new Map();
const N = 20;
for (let i = 0; i < N; i++) {
  await session.send("Profiler.start");
  await page.goto("file:///tmp/web-scratch/site/prof.html"); await waitIdle(page);
  const { profile } = await session.send("Profiler.stop");
  const byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parents = new Map();
  for (const m of profile.nodes) for (const c of m.children || []) parents.set(c, m);
  const dt = profile.timeDeltas;
  let end = profile.samples.findIndex((s) => byId.get(s).callFrame.functionName === "putImageData");
  if (end < 0) end = profile.samples.length;
  for (let k = 0; k < end; k++) {
    const n = byId.get(profile.samples[k]);
    const name = n.callFrame.functionName || "(anon)";
    self.set(name, (self.get(name) || 0) + (dt[k + 1] || 0));
    const seen = new Set();
    for (let p = n; p; p = parents.get(p.id)) {
      const pn = p.callFrame.functionName || "(anon)";
      if (seen.has(pn)) continue; seen.add(pn);
      total.set(pn, (total.get(pn) || 0) + (dt[k + 1] || 0));
    }
  }
}
console.log("SELF");
for (const [k, v] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 25)) console.log((v / 1000 / N).toFixed(2).padStart(6), "ms", k.slice(0, 120));
console.log("TOTAL");
for (const [k, v] of [...total].sort((a, b) => b[1] - a[1]).slice(0, 40)) console.log((v / 1000 / N).toFixed(2).padStart(6), "ms", k.slice(0, 120));
await browser.close();

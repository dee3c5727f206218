'use strict';
// Where the page's start goes, from Chromium's own trace of a few loads:
//   NODE_PATH=build/web/npm/node_modules node tests/perf/web_trace.js SITE [LOADS [NETWORK [PAGE]]]
// For each load (in a fresh browser context, after one not counted), on the network named as
// web_measure.js names them (loopback unless told), it prints each request the page made, when it
// was sent and when its last byte came, in ms from navigation; when the task that runs the
// program's main begins and how long it takes, when the first frame after it paints, and the
// functions the CPU profiler found that task spending its time in (their own time, not their
// callees'). PAGE is another page of the site, yardstick.html: its requests and first paint alone.
// The trace is kept in memory; nothing is written.
const {measureInChromium, networkNamed, slowed, viewport, workerInControl} = require('./chromium.js');

const [site, loadsArgument, network = 'loopback', other = null] = process.argv.slice(2);
const loads = Number(loadsArgument || 3);
const {conditions, secondVisit} = networkNamed('web_trace', network);
const categories = ['devtools.timeline', 'disabled-by-default-devtools.timeline', 'v8', 'blink.user_timing', 'loading',
                    'disabled-by-default-v8.cpu_profiler'];

// A renderer's main thread: its tasks, and the CPU profiler's samples, in ms from navigation.
function readThread(events, main, start) {
  const ms = (ts) => (ts - start) / 1000;
  const onMain = events.filter((e) => e.pid === main.pid && e.tid === main.tid);
  const tasks = onMain.filter((e) => e.ph === 'X' && e.name === 'RunTask')
    .map((e) => ({from: ms(e.ts), to: ms(e.ts + e.dur)}));
  const paints = onMain.filter((e) => e.name === 'Paint').map((e) => ms(e.ts));
  const nodes = new Map();
  const samples = [];
  const profile = onMain.find((e) => e.name === 'Profile');
  if (!profile) return {tasks, paints, nodes, samples};
  let at = profile.args.data.startTime;
  for (const chunk of events.filter((e) => e.name === 'ProfileChunk' && e.pid === main.pid && e.id === profile.id)) {
    const {cpuProfile = {}, timeDeltas = []} = chunk.args.data;
    for (const node of cpuProfile.nodes || [])
      nodes.set(node.id, {name: node.callFrame.functionName || '(anonymous)', url: node.callFrame.url || '', parent: node.parent});
    (cpuProfile.samples || []).forEach((node, i) => { at += timeDeltas[i]; samples.push({at: ms(at), node}); });
  }
  return {tasks, paints, nodes, samples};
}

// Each request the renderer sent, in the order sent: its address in the site, when it was sent
// and when it finished, and whether the service worker answered it.
function readRequests(events, start, address) {
  const ms = (ts) => (ts - start) / 1000;
  const requests = new Map();
  for (const e of events) {
    const data = e.args && e.args.data;
    if (!data || !data.requestId) continue;
    if (e.name === 'ResourceSendRequest' && data.url.startsWith(address) && !requests.has(data.requestId))
      requests.set(data.requestId, {url: data.url.replace(address, '/'), sent: ms(e.ts), finished: null, worker: false});
    const request = requests.get(data.requestId);
    if (!request) continue;
    if (e.name === 'ResourceReceiveResponse' && data.fromServiceWorker) request.worker = true;
    if (e.name === 'ResourceFinish') request.finished = ms(e.ts);
  }
  return [...requests.values()].sort((a, b) => a.sent - b.sent);
}

// The main thread of the renderer that ran the program (a load may begin in another), and the
// page's requests; the yardstick has no program, and its first renderer is taken.
function readTrace(buffer, address, program) {
  const events = JSON.parse(buffer.toString()).traceEvents;
  // Now and then a trace lacks the navigation's start: its times are then from the trace's.
  const starts = events.filter((e) => e.name === 'navigationStart').map((e) => e.ts);
  const start = starts.length > 0 ? Math.min(...starts) : Math.min(...events.filter((e) => e.ts > 0).map((e) => e.ts));
  const requests = readRequests(events, start, address);
  const painted = events.filter((e) => e.name === 'firstContentfulPaint').map((e) => (e.ts - start) / 1000);
  const firstPaint = painted.length > 0 ? Math.min(...painted) : undefined;
  if (!program) return {requests, firstPaint};
  for (const main of events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')) {
    const thread = readThread(events, main, start);
    // The program's start is the first sample in its wasm (the loader's names are minified).
    const inProgram = (id) => {
      for (let node = thread.nodes.get(id); node; node = thread.nodes.get(node.parent))
        if (node.url.endsWith('scatter.wasm')) return true;
      return false;
    };
    const mainAt = thread.samples.find((sample) => inProgram(sample.node));
    if (mainAt) return {...thread, mainAt: mainAt.at, requests, firstPaint};
  }
  throw new Error('the profiler saw nothing of the program run');
}

// Opens the url and waits for its first frame and, in the page, its program; on a second visit,
// after a first visit in the same context whose worker was left in control.
async function traceOneLoad(browser, address, url, program) {
  const context = await browser.newContext({viewport});
  const loaded = program
    ? () => window.scatterTest.firstFrame !== undefined && window.scatterTest.ready !== undefined
    : () => window.scatterFirstFrame !== undefined;
  if (secondVisit) {
    const first = await context.newPage();
    await first.goto(url);
    await first.waitForFunction(loaded, null, {timeout: 20000});
    await workerInControl(first);
    await first.waitForTimeout(300);
    await first.close();
  }
  const page = await context.newPage();
  await slowed(context, page, conditions);
  await browser.startTracing(page, {categories});
  await page.goto(url);
  await page.waitForFunction(loaded, null, {timeout: 20000});
  const firstFrame = await page.evaluate(() => window.scatterTest ? window.scatterTest.firstFrame : window.scatterFirstFrame);
  const trace = readTrace(await browser.stopTracing(), address, program);
  await context.close();
  const requests = trace.requests.map((r) => `${r.url} ${r.sent.toFixed(0)}-${r.finished === null ? '?' : r.finished.toFixed(0)}` +
                                            `${r.worker ? ' (worker)' : ''}`).join(', ');
  console.log(`requests, sent-finished ms: ${requests}; first contentful paint ` +
              `${trace.firstPaint === undefined ? '?' : trace.firstPaint.toFixed(0)} ms`);
  if (!program) {
    console.log(`first frame ${firstFrame.toFixed(1)} ms`);
    return;
  }
  // The program's task is the one in which the profiler saw main.
  const task = trace.tasks.find((t) => t.from <= trace.mainAt && trace.mainAt <= t.to);
  const paint = trace.paints.find((at) => at >= task.to);
  const own = new Map();
  trace.samples.forEach((sample, i) => {
    const next = trace.samples[i + 1];
    if (!next || sample.at < task.from || sample.at > task.to) return;
    const name = trace.nodes.get(sample.node).name;
    own.set(name, (own.get(name) || 0) + next.at - sample.at);
  });
  const top = [...own].sort((a, b) => b[1] - a[1]).slice(0, 8)
    .map(([name, time]) => `${name} ${time.toFixed(1)}`).join(', ');
  console.log(`program's task ${task.from.toFixed(1)} to ${task.to.toFixed(1)} ms (${(task.to - task.from).toFixed(1)} ms), ` +
              `next paint at ${paint === undefined ? '?' : paint.toFixed(1)} ms, first frame ${firstFrame.toFixed(1)} ms; ` +
              `in the task, ms: ${top}`);
}

measureInChromium('web_trace', [site, __dirname], async (browser, address) => {
  const url = address + (other || '?test');
  const warm = await browser.newContext();
  await (await warm.newPage()).goto(url);
  await warm.close();
  for (let load = 0; load < loads; ++load) await traceOneLoad(browser, address, url, !other);
});

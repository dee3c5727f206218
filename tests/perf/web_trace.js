'use strict';
// Where the page's start goes, from Chromium's own trace of a few loads:
//   NODE_PATH=build/web/npm/node_modules node tests/perf/web_trace.js SITE [LOADS]
// For each load (in a fresh browser context, after one not counted), it prints when the task
// that runs the program's main begins and how long it takes, when the first frame after it
// paints, and the functions the CPU profiler found that task spending its time in (their own
// time, not their callees'). The trace is kept in memory; nothing is written.
const {measureInChromium, viewport} = require('./chromium.js');

const [site, loadsArgument] = process.argv.slice(2);
const loads = Number(loadsArgument || 3);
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
      nodes.set(node.id, {name: node.callFrame.functionName || '(anonymous)', parent: node.parent});
    (cpuProfile.samples || []).forEach((node, i) => { at += timeDeltas[i]; samples.push({at: ms(at), node}); });
  }
  return {tasks, paints, nodes, samples};
}

// The main thread of the renderer that ran the program: a load may begin in another.
function readTrace(buffer) {
  const events = JSON.parse(buffer.toString()).traceEvents;
  // Now and then a trace lacks the navigation's start: its times are then from the trace's.
  const starts = events.filter((e) => e.name === 'navigationStart').map((e) => e.ts);
  const start = starts.length > 0 ? Math.min(...starts) : Math.min(...events.filter((e) => e.ts > 0).map((e) => e.ts));
  for (const main of events.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args.name === 'CrRendererMain')) {
    const thread = readThread(events, main, start);
    const inMain = (id) => {
      for (let node = thread.nodes.get(id); node; node = thread.nodes.get(node.parent))
        if (node.name === 'callMain') return true;
      return false;
    };
    const mainAt = thread.samples.find((sample) => inMain(sample.node));
    if (mainAt) return {...thread, mainAt: mainAt.at};
  }
  throw new Error('the profiler saw no callMain');
}

async function traceOneLoad(browser, address) {
  const context = await browser.newContext({viewport});
  const page = await context.newPage();
  await browser.startTracing(page, {categories});
  await page.goto(address);
  await page.waitForFunction(() => window.scatterTest.firstFrame !== undefined && window.scatterTest.ready !== undefined,
                             null, {timeout: 20000});
  const firstFrame = await page.evaluate(() => window.scatterTest.firstFrame);
  const trace = readTrace(await browser.stopTracing());
  await context.close();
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

measureInChromium('web_trace', [site], async (browser, address) => {
  const warm = await browser.newContext();
  await (await warm.newPage()).goto(address + '?test');
  await warm.close();
  for (let load = 0; load < loads; ++load) await traceOneLoad(browser, address + '?test');
});

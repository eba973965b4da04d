// The agent bridge end to end: a real MCP client drives a real document through the staged helper
// and a headless Pelorin host, both copied into a temporary tree of the installed layout (the
// helper serves only <root>/bin/pelorin of its own tree).
//
//   node agent-bridge.mjs <host program> <staged libexec/pelorin folder> <staged resources folder>
//                         <document.pdf>

import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, copyFileSync, mkdirSync, mkdtempSync, readFileSync, realpathSync, rmSync,
         symlinkSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve as absolute } from 'node:path';
import { createInterface } from 'node:readline';

const [hostProgram, libexec, resources, documentPath] =
  process.argv.slice(2).map((argument) => absolute(argument));

let Client;
let StdioClientTransport;
try {
  ({ Client } = await import('@modelcontextprotocol/sdk/client/index.js'));
  ({ StdioClientTransport } = await import('@modelcontextprotocol/sdk/client/stdio.js'));
} catch {
  console.log('Skipped: the MCP SDK is not installed; run npm ci in tests/e2e (scripts/setup does).');
  process.exit(77);
}
const minute = 60_000;

function installedTree() {
  const root = realpathSync(mkdtempSync(join(tmpdir(), 'pelorin-e2e-')));
  mkdirSync(join(root, 'bin'));
  mkdirSync(join(root, 'libexec/pelorin'), { recursive: true });
  mkdirSync(join(root, 'lib/pelorin'), { recursive: true });
  copyFileSync(hostProgram, join(root, 'bin/pelorin'));
  chmodSync(join(root, 'bin/pelorin'), 0o755);
  copyFileSync(join(libexec, 'pelorin-mcp'), join(root, 'libexec/pelorin/pelorin-mcp'));
  chmodSync(join(root, 'libexec/pelorin/pelorin-mcp'), 0o755);
  copyFileSync(join(libexec, 'pelorin-mcp.json'), join(root, 'libexec/pelorin/pelorin-mcp.json'));
  symlinkSync(resources, join(root, 'lib/pelorin/resources'));
  mkdirSync(join(root, 'run'), { mode: 0o700 });
  mkdirSync(join(root, 'work'));
  return root;
}

function within(milliseconds, promise, what) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`${what} took longer than ${milliseconds} ms`)),
                       milliseconds);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

// Starts the host and waits for its "ready" line.
async function startHost(root, runtime) {
  const host = spawn(join(root, 'bin/pelorin'),
                     [documentPath, join(root, 'Pelorin-Claude.json'), join(root, 'work')],
                     { env: { ...process.env, XDG_RUNTIME_DIR: runtime, QT_QPA_PLATFORM: 'offscreen' },
                       stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = createInterface({ input: host.stdout });
  const ready = new Promise((resolve, reject) => {
    lines.on('line', (line) => { if (line === 'ready') resolve(); });
    host.on('exit', (code) => reject(new Error(`the host ended with status ${code}`)));
  });
  await within(3 * minute, ready, 'starting the host');
  return host;
}

async function call(client, name, args = {}) {
  const result = await client.callTool({ name, arguments: args });
  assert.equal(result.isError, false, `${name}: ${JSON.stringify(result.structuredContent)}`);
  assert.equal(result.content[0].type, 'text');
  assert.deepEqual(JSON.parse(result.content[0].text), result.structuredContent);
  return result.structuredContent;
}

// Polls a job until it is no longer running.
async function settled(client, job) {
  const until = Date.now() + 4 * minute;
  for (;;) {
    const record = await call(client, 'pelorin_job', { job_id: job.job_id });
    if (record.status !== 'running' && record.status !== 'cancelling') return record;
    assert.ok(Date.now() < until, `job ${job.job_id} still running`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}

async function throughTheClient(configuration, runtime) {
  const server = configuration.mcpServers.pelorin;
  const transport = new StdioClientTransport({
    command: server.command, args: server.args,
    env: { ...server.env, XDG_RUNTIME_DIR: runtime }, stderr: 'inherit' });
  const client = new Client({ name: 'pelorin-e2e', version: '1.0.0' });
  await client.connect(transport);
  assert.equal(client.getServerVersion().name, 'pelorin');

  const { tools } = await client.listTools();
  assert.equal(tools.length, 18);

  const status = await call(client, 'pelorin_status');
  assert.equal(status.enabled, true);
  assert.equal(status.busy, false);
  assert.equal(status.job_id, null);

  const repair = await call(client, 'pelorin_apply_repairs', {
    project_id: status.project_id, expected_revision: status.revision,
    edits: { title: 'Agent bridge end to end' } });
  assert.equal(repair.status, 'running');
  const repaired = await settled(client, repair);
  assert.equal(repaired.status, 'complete', JSON.stringify(repaired));
  assert.ok(repaired.result.revision > status.revision);

  const validation = await call(client, 'pelorin_validate', {
    project_id: repaired.result.project_id, expected_revision: repaired.result.revision });
  const validated = await settled(client, validation);
  assert.equal(validated.status, 'complete', JSON.stringify(validated));
  assert.ok(validated.result.revision > repaired.result.revision);
  assert.equal(validated.result.has_checked_output, true);
  assert.equal(validated.result.conformance_established, false);

  await client.close();
}

// The client's default environment, which carries no XDG_RUNTIME_DIR: the helper looks where an
// application started without it listens, finds none of this installation there (this host
// listens in its own runtime folder) and says so.
async function withTheDefaultEnvironment(configuration) {
  const server = configuration.mcpServers.pelorin;
  const transport = new StdioClientTransport({
    command: server.command, args: server.args, env: server.env, stderr: 'inherit' });
  const client = new Client({ name: 'pelorin-e2e', version: '1.0.0' });
  await client.connect(transport);
  const result = await client.callTool({ name: 'pelorin_status', arguments: {} });
  assert.equal(result.isError, true);
  assert.equal(result.structuredContent.error.code, 'app_not_running',
               JSON.stringify(result.structuredContent));
  await client.close();
}

// Per-request lines written straight to a helper, as a client of the newest revision does.
async function rawLines(configuration, runtime) {
  const server = configuration.mcpServers.pelorin;
  const helper = spawn(server.command, server.args,
                       { env: { ...server.env, XDG_RUNTIME_DIR: runtime },
                         stdio: ['pipe', 'pipe', 'inherit'] });
  const meta = { 'io.modelcontextprotocol/protocolVersion': '2026-07-28',
                 'io.modelcontextprotocol/clientCapabilities': {} };
  const requests = [
    { jsonrpc: '2.0', id: 1, method: 'tools/list', params: { _meta: meta } },
    { jsonrpc: '2.0', method: 'notifications/initialized' },
    { jsonrpc: '2.0', id: 'two', method: 'tools/call',
      params: { name: 'pelorin_status', arguments: {}, _meta: meta } },
  ];
  let output = '';
  helper.stdout.on('data', (chunk) => { output += chunk; });
  const ended = new Promise((resolve) => helper.on('exit', resolve));
  helper.stdin.end(requests.map((request) => JSON.stringify(request)).join('\n') + '\n');
  const status = await within(minute, ended, 'the raw helper');
  assert.equal(status, 0);
  const replies = output.trimEnd().split('\n').map((line) => JSON.parse(line));
  assert.equal(replies.length, 2, output);
  assert.equal(replies[0].id, 1);
  assert.equal(replies[0].result.tools.length, 18);
  assert.equal(replies[1].id, 'two');
  assert.equal(replies[1].result.isError, false);
  assert.equal(replies[1].result.structuredContent.enabled, true);
}

const root = installedTree();
const runtime = join(root, 'run');
let host;
try {
  host = await startHost(root, runtime);
  const text = readFileSync(join(root, 'Pelorin-Claude.json'), 'utf8');
  assert.ok(!text.endsWith('\n'));
  const configuration = JSON.parse(text);
  assert.deepEqual(Object.keys(configuration.mcpServers.pelorin), ['args', 'command', 'env']);
  assert.equal(configuration.mcpServers.pelorin.command,
               join(root, 'bin/../libexec/pelorin/pelorin-mcp'));
  assert.equal(configuration.mcpServers.pelorin.env.PELORINVELLUM_AGENT_TOKEN.length, 43);
  await throughTheClient(configuration, runtime);
  await rawLines(configuration, runtime);
  await withTheDefaultEnvironment(configuration);
  console.log('agent bridge end to end: passed');
} finally {
  if (host) {
    host.stdin.end();
    await within(minute, new Promise((resolve) => host.on('exit', resolve)), 'stopping the host')
      .catch(() => host.kill('SIGKILL'));
  }
  rmSync(root, { recursive: true, force: true });
}

"use strict";
// The observatory now, pushed by the program over /api/v1/events; while that socket is down the
// page asks /api/v1/current every two seconds and tries the socket again. The page says plainly
// when its data are stale.
const names = {
  temperature: "Temperatura", humidity: "Humedad", dewPoint: "Punto de rocio",
  pressure: "Presion", pressureAbsolute: "Presion absoluta", wind: "Viento",
  windMean: "Viento medio", windGust: "Racha", windThermal: "Viento termico",
  windDirection: "Direccion del viento", clouds: "Nubes", rainSensor: "Lluvia",
  rainToday: "Pluviometro hoy", rainMonth: "Lluvia del mes", rainYear: "Lluvia del año",
  skyBrightness: "Brillo del cielo", skyTemperature: "Temperatura del cielo",
  daylight: "Luz del dia", supply: "Fuente",
};
const roofs = {
  open: "Abierto", open2: "Abierto", closed: "Cerrado", opening: "Abriendo",
  closing: "Cerrando", unknown: "Desconocido",
};
const staleAfterMs = 15000;
const pollMs = 2000;
const reconnectMs = 5000;
let lastUpdate = 0;
let graphsShown = -1;
let picturesShown = "";
let poll = null;

const $ = (id) => document.getElementById(id);

// The program's number format: a decimal comma.
function number(value, decimals) {
  return value.toFixed(decimals).replace(".", ",");
}

function decimalsOf(key) {
  return key === "skyBrightness" ? 2 : key === "windDirection" || key === "daylight" ? 0 : 1;
}

function show(now) {
  lastUpdate = Date.now();
  $("stale").hidden = true;
  showAlarms(now.alarms || []);
  $("verdict").className = "verdict " + (now.permitted ? "permitted" : "refused");
  $("verdict").textContent = now.verdict;
  // Before the station's first message nothing has said where the roof stands.
  $("roof").textContent = now.lastMessage ? roofs[now.roof] || now.roof : "sin datos";
  $("pending").textContent = now.pendingOrder ? "(Orden pendiente: " + now.pendingOrder + ")" : "";
  $("heard").textContent = now.lastMessageText;
  showReadings(now.readings || {});
  $("sun").textContent = now.sunAltitude === null ? "--" : number(now.sunAltitude, 1) + " º";
  $("sky").textContent = now.sky || "--";
  $("outputs").textContent = now.outputs.length ? now.outputs.join(", ") : "--";
  showPictures(now.pictures);
  if (now.graphsRevision !== graphsShown) {
    graphsShown = now.graphsRevision;
    fetchGraphs();
  }
}

// Above everything, in red, while they last: each with the time it began.
function showAlarms(alarms) {
  $("alarms").hidden = !alarms.length;
  $("alarms").replaceChildren(...alarms.map((alarm) => {
    const line = document.createElement("div");
    line.dataset.key = alarm.key;
    line.textContent = "ALARMA: " + alarm.text + " (desde " + alarm.since.slice(11, 16) + ")";
    return line;
  }));
}

function showReadings(readings) {
  $("readings").hidden = !Object.keys(readings).length;
  const body = document.querySelector("#readings tbody");
  body.replaceChildren();
  for (const key of Object.keys(names).filter((k) => k in readings)) {
    const r = readings[key];
    const row = body.insertRow();
    row.insertCell().textContent = names[key] || key;
    const cells = [[r.value, "value"], [r.max, "extreme"], [r.min, "extreme"]];
    for (const [value, kind] of cells) {
      const cell = row.insertCell();
      cell.className = kind;
      if (value === null) {
        cell.textContent = "--";  // not in the station's last message
      } else if (value !== undefined) {
        const unit = kind === "value" && r.unit ? " " + r.unit : "";
        cell.textContent = number(value, decimalsOf(key)) + unit;
      }
    }
  }
}

function showPictures(pictures) {
  const urls = pictures.map((p) => p.url).join(" ");
  if (urls === picturesShown) {
    return;
  }
  picturesShown = urls;
  $("pictures-title").hidden = !pictures.length;
  $("pictures").replaceChildren(...pictures.map((p) => {
    const figure = document.createElement("figure");
    const img = document.createElement("img");
    img.src = p.url;
    img.alt = p.name;
    const caption = document.createElement("figcaption");
    caption.textContent = p.name + " " + p.time.slice(11, 16);
    figure.append(img, caption);
    return figure;
  }));
}

// The six 24-hour charts as SVG: the newest minute at the right, each axis scaled to its own
// range or to its series when automatic.
const svgNs = "http://www.w3.org/2000/svg";
const box = { w: 640, h: 200, left: 44, right: 44, top: 8, bottom: 20 };

function svg(tag, attributes, text) {
  const element = document.createElementNS(svgNs, tag);
  for (const [name, value] of Object.entries(attributes)) {
    element.setAttribute(name, value);
  }
  if (text !== undefined) {
    element.textContent = text;
  }
  return element;
}

function range(axis, series) {
  if (!axis.automatic) {
    return [axis.min, axis.max];
  }
  const values = series.flatMap((s) => s.values).filter((v) => v !== null);
  if (!values.length) {
    return [0, 1];
  }
  const low = Math.min(...values);
  const high = Math.max(...values);
  return low === high ? [low - 1, high + 1] : [low, high];
}

function drawChart(chart, times) {
  const figure = document.createElement("figure");
  const caption = document.createElement("figcaption");
  caption.textContent = chart.title;
  const picture = svg("svg", { viewBox: `0 0 ${box.w} ${box.h}`, role: "img" });
  const plotW = box.w - box.left - box.right;
  const plotH = box.h - box.top - box.bottom;
  picture.append(svg("rect", { class: "frame", x: box.left, y: box.top, width: plotW, height: plotH }));
  const last = Math.max(1, times.length - 1);
  for (const side of ["left", "right"]) {
    const series = chart.series.filter((s) => s.axis === side);
    if (!series.length) {
      continue;
    }
    const [low, high] = range(chart[side], series);
    const y = (v) => box.top + plotH * (1 - (Math.min(high, Math.max(low, v)) - low) / (high - low));
    const labelX = side === "left" ? box.left - 4 : box.w - box.right + 4;
    const anchor = side === "left" ? "end" : "start";
    picture.append(svg("text", { x: labelX, y: box.top + 10, "text-anchor": anchor }, number(high, 0)),
      svg("text", { x: labelX, y: box.top + plotH, "text-anchor": anchor }, number(low, 0)));
    series.forEach((s, index) => {
      // A minute without readings (null) breaks the line: a gap, never a zero.
      const parts = [""];
      s.values.forEach((v, i) => {
        if (v === null) {
          parts.push("");
        } else {
          parts[parts.length - 1] += `${(box.left + plotW * (1 - i / last)).toFixed(1)},${y(v).toFixed(1)} `;
        }
      });
      for (const points of parts.filter((p) => p)) {
        const lone = points.trim().split(" ");
        // A minute alone between gaps is a dot.
        picture.append(lone.length === 1
          ? svg("circle", { cx: lone[0].split(",")[0], cy: lone[0].split(",")[1], r: 2, fill: s.colour })
          : svg("polyline", {
            points, stroke: s.colour, "stroke-dasharray": ["", "6 3", "2 2", "8 2 2 2"][index % 4],
          }));
      }
    });
  }
  for (let i = 0; i < times.length; i += 360) {
    picture.append(svg("text", { x: box.left + plotW * (1 - i / last), y: box.h - 4,
      "text-anchor": "middle" }, times[i].replace(/:\d\d$/, "")));
  }
  const legend = document.createElement("div");
  legend.className = "legend";
  for (const s of chart.series) {
    const name = document.createElement("span");
    name.textContent = "— " + s.title;
    name.style.color = s.colour;
    legend.append(name);
  }
  figure.append(caption, picture, legend);
  return figure;
}

async function fetchGraphs() {
  try {
    const answer = await fetch("/api/v1/graphs", { cache: "no-store" });
    if (answer.ok) {
      const graphs = await answer.json();
      $("charts").replaceChildren(...graphs.charts.map((c) => drawChart(c, graphs.times)));
    }
  } catch (e) {
    graphsShown = -1;  // asked again with the next update
  }
}

async function ask() {
  try {
    const answer = await fetch("/api/v1/current", { cache: "no-store" });
    if (answer.ok) {
      show(await answer.json());
    }
  } catch (e) {
    // Unreachable: the stale notice says so.
  }
}

function listen() {
  const events = new WebSocket((location.protocol === "https:" ? "wss://" : "ws://") +
    location.host + "/api/v1/events");
  events.onopen = () => {
    clearInterval(poll);
    poll = null;
  };
  events.onmessage = (event) => show(JSON.parse(event.data));
  events.onclose = () => {
    if (poll === null) {
      poll = setInterval(ask, pollMs);
    }
    setTimeout(listen, reconnectMs);
  };
}

// "Historia": the archive's long-range chart of one value with its minimum-maximum band, the
// nights, their CSV, and "Simular limites" against the archived minutes.
const historyValues = {
  temperature: "Temperatura ºC", humidity: "Humedad %", dew_point: "Punto de rocio ºC",
  pressure_sea: "Presion hPa", cloud: "Nubes %", rain_sensor: "Lluvia %",
  wind_mean10: "Viento medio km/h", wind_max: "Racha km/h", sky: "Brillo del cielo mag",
  solar: "Radiacion W/m2", rain_day: "Pluviometro mm",
};

function isoDay(date) {
  const local = new Date(date.getTime() - date.getTimezoneOffset() * 60000);
  return local.toISOString().slice(0, 10);
}

function historyRange() {
  const days = Number($("h-span").value);
  if (!days) {
    return `from=${$("h-from").value}&to=${$("h-to").value}`;
  }
  const to = new Date(Date.now() + 86400000);
  return `from=${isoDay(new Date(to.getTime() - (days + 1) * 86400000))}&to=${isoDay(to)}`;
}

function historyError(text) {
  $("h-error").hidden = !text;
  $("h-error").textContent = text || "";
}

async function askArchive(path) {
  const answer = await fetch(path, { cache: "no-store" });
  if (!answer.ok) {
    throw new Error(await answer.text());
  }
  return answer.json();
}

function fixed(value, decimals) {
  return value === null ? "--" : number(value, decimals);
}

// The mean as a line broken where the archive has no minutes, the band from minimum to maximum.
function drawHistory(table, key) {
  const col = (name) => table.columns.indexOf(name);
  const rows = table.rows.filter((r) => r[col(key + "_mean")] !== null);
  const picture = svg("svg", { viewBox: `0 0 ${box.w} ${box.h}`, role: "img" });
  const plotW = box.w - box.left - box.right;
  const plotH = box.h - box.top - box.bottom;
  picture.append(svg("rect", { class: "frame", x: box.left, y: box.top, width: plotW, height: plotH }));
  if (rows.length) {
    const t0 = rows[0][0];
    const t1 = Math.max(t0 + 60, rows[rows.length - 1][0]);
    const low = Math.min(...rows.map((r) => r[col(key + "_min")]));
    const high = Math.max(...rows.map((r) => r[col(key + "_max")]));
    const [a, b] = low === high ? [low - 1, high + 1] : [low, high];
    const x = (t) => box.left + plotW * (t - t0) / (t1 - t0);
    const y = (v) => box.top + plotH * (1 - (v - a) / (b - a));
    // The usual spacing of the points (the first and last may hold part of a bucket).
    const steps = rows.slice(1).map((r, i) => r[0] - rows[i][0]).sort((p, q) => p - q);
    const step = steps.length ? steps[Math.floor(steps.length / 2)] : 60;
    let segment = [];
    const segments = [segment];
    rows.forEach((r, i) => {
      if (i && r[0] - rows[i - 1][0] > step * 1.5) {
        segment = [];
        segments.push(segment);
      }
      segment.push(r);
    });
    for (const part of segments) {
      const top = part.map((r) => `${x(r[0]).toFixed(1)},${y(r[col(key + "_max")]).toFixed(1)}`);
      const bottom = part.map((r) => `${x(r[0]).toFixed(1)},${y(r[col(key + "_min")]).toFixed(1)}`);
      picture.append(svg("polygon", { class: "band", points: top.concat(bottom.reverse()).join(" "), fill: "#3a6fd8" }),
        svg("polyline", { stroke: "#3a6fd8", points: part.map((r) =>
          `${x(r[0]).toFixed(1)},${y(r[col(key + "_mean")]).toFixed(1)}`).join(" ") }));
    }
    picture.append(svg("text", { x: box.left - 4, y: box.top + 10, "text-anchor": "end" }, number(b, 0)),
      svg("text", { x: box.left - 4, y: box.top + plotH, "text-anchor": "end" }, number(a, 0)));
    for (const t of [t0, (t0 + t1) / 2, t1]) {
      picture.append(svg("text", { x: x(t), y: box.h - 4, "text-anchor": "middle" },
        new Date(t * 1000).toLocaleDateString("es-ES", { day: "2-digit", month: "2-digit" })));
    }
  }
  const caption = document.createElement("figcaption");
  caption.textContent = historyValues[key] + (rows.length ? "" : ": sin datos en el archivo");
  $("h-chart").replaceChildren(caption, picture);
}

function fillTable(id, rows, decimals) {
  $(id).tBodies[0].replaceChildren(...rows.map((r) => {
    const line = document.createElement("tr");
    // "2026-11-13" as the program writes dates, short enough for a phone: 13/11/26.
    const day = r[0].split("-").reverse().join("/").replace(/\d\d(\d\d)$/, "$1");
    r.forEach((v, i) => line.append(cell(i ? fixed(v, decimals[i - 1]) : day, i ? "value" : "")));
    return line;
  }));
}

function cell(text, className) {
  const td = document.createElement("td");
  td.textContent = text;
  td.className = className;
  return td;
}

async function showHistory() {
  const range = historyRange();
  const key = $("h-value").value;
  try {
    historyError("");
    drawHistory(await askArchive(`/api/v1/history?points=1000&${range}`), key);
    fillTable("h-nights", (await askArchive(`/api/v1/nights?${range}`)).rows, [1, 1, 1, 0, 2, 2, 1]);
    const csv = (name, path) => {
      const link = document.createElement("a");
      link.href = `${path}?format=csv&${range}`;
      link.textContent = "CSV " + name;
      return link;
    };
    $("h-links").replaceChildren(csv("historia", "/api/v1/history"), csv("noches", "/api/v1/nights"));
  } catch (e) {
    historyError(e.message);
  }
}

async function simulate() {
  const limits = ["cloud", "rain", "wind", "sky", "delay"]
    .filter((k) => $("w-" + k).value !== "")
    .map((k) => `&${k}=${encodeURIComponent($("w-" + k).value)}`).join("");
  try {
    historyError("");
    fillTable("w-nights", (await askArchive(`/api/v1/whatif?${historyRange()}${limits}`)).rows, [1, 1, 1]);
  } catch (e) {
    historyError(e.message);
  }
}

for (const [key, title] of Object.entries(historyValues)) {
  const option = document.createElement("option");
  option.value = key;
  option.textContent = title;
  $("h-value").append(option);
}
$("h-span").addEventListener("change", () => {
  const own = $("h-span").value === "0";
  $("h-from").hidden = !own;
  $("h-to").hidden = !own;
});
$("h-show").addEventListener("click", showHistory);
$("w-run").addEventListener("click", simulate);
showHistory();

function setNight(on) {
  document.body.classList.toggle("night", on);
  localStorage.setItem("zaqNight", on ? "1" : "0");
}

$("night").addEventListener("click", () => setNight(!document.body.classList.contains("night")));
setNight(localStorage.getItem("zaqNight") === "1");
listen();
setInterval(() => { $("stale").hidden = Date.now() - lastUpdate < staleAfterMs; }, 1000);

"use strict";
// The page asks the program for the observatory now, every two seconds, and says plainly when
// its data are stale.
const names = {
  temperature: "Temperatura", humidity: "Humedad", dewPoint: "Punto de rocio",
  pressure: "Presion", pressureAbsolute: "Presion absoluta", wind: "Viento",
  windMean: "Viento medio", windGust: "Racha", windDirection: "Direccion del viento",
  clouds: "Nubes", rainSensor: "Lluvia", rainToday: "Pluviometro hoy",
  skyBrightness: "Brillo del cielo", skyTemperature: "Temperatura del cielo", supply: "Fuente",
};
const roofs = {
  open: "Abierto", open2: "Abierto", closed: "Cerrado", opening: "Abriendo",
  closing: "Cerrando", unknown: "Desconocido",
};
const staleAfterMs = 15000;
let lastUpdate = 0;

// The program's number format: a decimal comma.
function number(value, decimals) {
  return value.toFixed(decimals).replace(".", ",");
}

function show(now) {
  lastUpdate = Date.now();
  const verdict = document.getElementById("verdict");
  verdict.className = "verdict " + (now.permitted ? "permitted" : "refused");
  const reasons = now.reasons.map((r) => r.text);
  verdict.textContent = now.permitted ? "Apertura permitida"
    : now.stationSilent && reasons.length ? reasons.join("; ")
    : "Apertura NO permitida" + (reasons.length ? ": " + reasons.join("; ") : "");
  document.getElementById("roof").textContent = roofs[now.roof] || now.roof;
  document.getElementById("pending").textContent =
    now.pendingOrder ? "(Orden pendiente: " + now.pendingOrder + ")" : "";
  document.getElementById("heard").textContent = now.lastMessage
    ? "Ultimo mensaje " + now.lastMessage.slice(11, 19) + " (hace " + now.lastMessageAge + " s)"
    : "Sin mensajes de la estacion";
  const body = document.querySelector("#readings tbody");
  body.replaceChildren();
  for (const [key, r] of Object.entries(now.readings || {})) {
    const row = body.insertRow();
    row.insertCell().textContent = names[key] || key;
    const value = row.insertCell();
    value.className = "value";
    value.textContent = number(r.value, key === "skyBrightness" ? 2 : 1) + " " + r.unit;
  }
  document.getElementById("stale").hidden = true;
}

async function refresh() {
  try {
    const answer = await fetch("/api/v1/current", { cache: "no-store" });
    if (answer.ok) {
      show(await answer.json());
    }
  } catch (e) {
    // Unreachable: the stale notice below says so.
  }
  document.getElementById("stale").hidden = Date.now() - lastUpdate < staleAfterMs;
}

function setNight(on) {
  document.body.classList.toggle("night", on);
  localStorage.setItem("zaqNight", on ? "1" : "0");
}

document.getElementById("night").addEventListener("click",
  () => setNight(!document.body.classList.contains("night")));
setNight(localStorage.getItem("zaqNight") === "1");
refresh();
setInterval(refresh, 2000);

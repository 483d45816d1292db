// The directory page. The program sends everything it shows through the kcDir calls and
// hears the page through its document title ("kcdir|" count "|" command ["|" argument]).
// Everything that comes from the directory goes into the document as text, never markup:
// the directory arrives over plain http.
(function () {
  "use strict";
  var CATS = ["All Ages", "Teens", "Adults", "Anime", "Props", "Scripts", "Other", "Unrated"];
  var BATCH = 100;
  var $ = function (id) { return document.getElementById(id); };
  var T = {}, cats = {}, keldars = null, pics = {}, logo = "", sort = "pop", lang = "", size = "m";
  var shown = [], drawn = 0, selected = null, sent = 0, failed = "";

  function send(command, argument) {
    sent += 1;
    document.title = "kcdir|" + sent + "|" + command + (argument === undefined ? "" : "|" + argument);
  }
  function text(el, value) { el.textContent = value === undefined || value === null ? "" : String(value); }
  function fold(s) {
    return String(s || "").normalize("NFD").replace(/[\u0300-\u036f]/g, "").toLowerCase();
  }
  function picFor(k) {
    var p = k && pics[k.picture];
    return p || logo || "";
  }
  function setImg(img, src) {
    if (src.indexOf("data:image/") === 0) img.src = src;
    else img.removeAttribute("src");
  }
  function hiddenByCategory(k) {
    var c = String(k.category || "").toLowerCase();
    for (var i = 0; i < CATS.length; i++)
      if (cats[CATS[i]] === false && c.indexOf(CATS[i].toLowerCase()) >= 0) return true;
    return false;
  }
  function isAdult(k) { return String(k.category || "").toLowerCase().indexOf("adults") >= 0; }

  function matches(k, q) {
    if (hiddenByCategory(k)) return false;
    if (lang && String(k.language || "").toLowerCase() !== lang.toLowerCase()) return false;
    if (!q) return true;
    return fold(k.name).indexOf(q) >= 0 || String(k.address || "").toLowerCase().indexOf(q) >= 0;
  }
  function order(a, b) {
    if (sort === "name") {
      var n = String(a.name).localeCompare(String(b.name), undefined, { sensitivity: "base" });
      if (n) return n;
      return b.population - a.population;
    }
    if (b.population !== a.population) return b.population - a.population;
    return String(a.name).localeCompare(String(b.name), undefined, { sensitivity: "base" });
  }

  function cardFor(k) {
    var card = document.createElement("div");
    card.className = "card" + (k === selected ? " sel" : "");
    var img = document.createElement("img");
    img.alt = "";
    setImg(img, picFor(k));
    var body = document.createElement("div");
    body.className = "body";
    var name = document.createElement("div");
    name.className = "name";
    text(name, k.name);
    var meta = document.createElement("div");
    meta.className = "meta";
    text(meta, [k.category, k.language].filter(function (s) { return s; }).join(" \u00b7 "));
    body.appendChild(name);
    body.appendChild(meta);
    if (isAdult(k)) {
      var a = document.createElement("div");
      a.className = "adult";
      text(a, T.adults);
      body.appendChild(a);
    }
    var pop = document.createElement("div");
    pop.className = "pop";
    text(pop, k.population + " " + (T.usersHere || ""));
    card.appendChild(img);
    card.appendChild(body);
    card.appendChild(pop);
    card.addEventListener("click", function () { choose(k); });
    card.addEventListener("dblclick", function () { go(k); });
    k.el = card;
    k.img = img;
    return card;
  }

  function drawMore() {
    var box = $("cards"), end = Math.min(shown.length, drawn + BATCH);
    for (; drawn < end; drawn++) box.appendChild(cardFor(shown[drawn]));
    text($("more"), drawn < shown.length ? T.loading : "");
  }
  function draw() {
    var box = $("cards");
    box.textContent = "";
    drawn = 0;
    if (keldars === null) {
      shown = [];
      text($("empty"), failed || T.waiting);
      text($("more"), "");
      return;
    }
    var q = fold($("search").value.trim());
    shown = keldars.filter(function (k) { return matches(k, q); }).sort(order);
    text($("empty"), shown.length ? "" : T.nothing);
    drawMore();
    if (selected && shown.indexOf(selected) < 0) choose(null);
  }
  function drawCount() {
    var total = 0, n = keldars ? keldars.length : 0;
    for (var i = 0; i < n; i++) total += keldars[i].population;
    text($("count"), n + " " + (T.keldars || "") + " \u00b7 " + total + " " + (T.users || ""));
  }

  function choose(k) {
    if (selected && selected.el) selected.el.classList.remove("sel");
    selected = k;
    $("choose").hidden = !!k;
    $("card").hidden = !k;
    if (!k) return;
    if (k.el) k.el.classList.add("sel");
    setImg($("dPic"), picFor(k));
    text($("dName"), k.name);
    $("dAdult").hidden = !isAdult(k);
    text($("dMeta"), [k.category, k.language, k.address].filter(function (s) { return s; }).join(" \u00b7 "));
    text($("dUsers"), k.population + " " + (T.usersHere || ""));
    text($("dDesc"), k.description || T.noDescription);
    $("dWeb").hidden = !k.website;
  }
  function go(k) { if (k && k.address) send("go", k.address); }

  function drawLabels() {
    $("search").placeholder = T.search || "";
    text($("clear"), T.clear);
    text($("sort").options[0], T.mostUsers);
    text($("sort").options[1], T.name);
    text($("lang").options[0], T.allLanguages);
    text($("sizeLabel"), T.size);
    var sizes = { s: T.small, m: T.medium, l: T.large };
    Array.prototype.forEach.call($("sizes").querySelectorAll("button"), function (b) { text(b, sizes[b.dataset.size]); });
    text($("refresh"), T.refresh);
    text($("choose"), T.choose);
    text($("dGo"), T.go);
    text($("dWeb"), T.website);
    text($("hint"), T.hint);
    text($("help"), T.help);
  }
  function drawCats() {
    var box = $("cats");
    box.textContent = "";
    CATS.forEach(function (label) {
      var b = document.createElement("button");
      b.type = "button";
      b.className = cats[label] === false ? "" : "on";
      text(b, label === "Adults" && T.adults ? T.adults : label);
      b.addEventListener("click", function () { send("cat", label); });
      box.appendChild(b);
    });
  }
  function drawLanguages() {
    var select = $("lang"), seen = {}, list = [];
    (keldars || []).forEach(function (k) {
      var l = String(k.language || "").trim();
      if (l && !seen[l.toLowerCase()]) { seen[l.toLowerCase()] = true; list.push(l); }
    });
    if (lang && !seen[lang.toLowerCase()]) list.push(lang);
    list.sort(function (a, b) { return a.localeCompare(b); });
    while (select.options.length > 1) select.remove(1);
    list.forEach(function (l) {
      var o = document.createElement("option");
      o.value = l;
      text(o, l);
      select.appendChild(o);
    });
    select.value = lang;
  }
  function drawSize() {
    document.body.classList.remove("size-s", "size-m", "size-l");
    document.body.classList.add("size-" + size);
    Array.prototype.forEach.call($("sizes").querySelectorAll("button"), function (b) {
      b.classList.toggle("on", b.dataset.size === size);
    });
  }

  var COLOURS = ["bg", "panel", "input", "text", "text2", "border", "accent", "accentText", "hover", "sel", "good",
                 "goodBg", "adult", "shadow"];

  var calls = {};
  window.kcDir = {
    setTexts: function (t) { T = t || {}; drawLabels(); drawCats(); draw(); drawCount(); choose(selected); },
    setTheme: function (t) {
      COLOURS.forEach(function (name) {
        if (t && typeof t[name] === "string") document.documentElement.style.setProperty("--" + name, t[name]);
      });
    },
    setDefaultLogo: function (address) {
      logo = String(address || "").indexOf("data:image/") === 0 ? address : "";
      draw();
      choose(selected);
    },
    setPic: function (address, data) {
      if (String(data || "").indexOf("data:image/") !== 0) return;
      pics[address] = data;
      (keldars || []).forEach(function (k) { if (k.picture === address && k.img) setImg(k.img, data); });
      if (selected && selected.picture === address) setImg($("dPic"), data);
    },
    // The directory did not come: said in place of the wait ("" waits again).
    setFailed: function (t) { failed = String(t || ""); draw(); },
    setCategories: function (c) { cats = c || {}; drawCats(); draw(); },
    setKeldars: function (list) {
      var before = selected ? selected.address : null;
      keldars = (list || []).map(function (k) {
        return {
          name: String(k.name || ""), address: String(k.address || ""), category: String(k.category || ""),
          language: String(k.language || ""), population: Number(k.population) || 0,
          picture: String(k.picture || ""), website: String(k.website || ""), description: String(k.description || "")
        };
      });
      selected = null;
      for (var i = 0; i < keldars.length && before !== null; i++)
        if (keldars[i].address === before) { selected = keldars[i]; break; }
      drawLanguages();
      draw();
      drawCount();
      choose(selected);
    },
    setSort: function (s) { sort = s === "name" ? "name" : "pop"; $("sort").value = sort; draw(); },
    setLanguage: function (l) { lang = String(l || ""); drawLanguages(); draw(); },
    setSize: function (s) { size = s === "s" || s === "l" ? s : "m"; drawSize(); },
    // What the page holds and how often each call came, for a look from outside.
    state: function () {
      var plain = keldars && keldars.map(function (k) {
        return { name: k.name, address: k.address, category: k.category, language: k.language,
                 population: k.population, picture: k.picture, website: k.website, description: k.description };
      });
      return { texts: T, categories: cats, keldars: plain, pictures: pics, logo: logo, sort: sort, language: lang,
               size: size, shown: shown.map(function (k) { return k.name; }), calls: calls };
    }
  };
  Object.keys(window.kcDir).forEach(function (name) {
    var f = window.kcDir[name];
    if (name === "state") return;
    window.kcDir[name] = function () { calls[name] = (calls[name] || 0) + 1; return f.apply(null, arguments); };
  });

  $("search").addEventListener("input", draw);
  $("clear").addEventListener("click", function () { $("search").value = ""; draw(); $("search").focus(); });
  $("sort").addEventListener("change", function () { sort = this.value; send("sort", sort); draw(); });
  $("lang").addEventListener("change", function () { lang = this.value; send("lang", lang); draw(); });
  Array.prototype.forEach.call($("sizes").querySelectorAll("button"), function (b) {
    b.addEventListener("click", function () { send("size", b.dataset.size); });
  });
  $("refresh").addEventListener("click", function () {
    keldars = null;
    pics = {};
    choose(null);
    draw();
    send("refresh");
  });
  $("dGo").addEventListener("click", function () { go(selected); });
  $("dWeb").addEventListener("click", function () { if (selected && selected.website) send("web", selected.website); });
  $("help").addEventListener("click", function (e) { e.preventDefault(); send("help"); });
  $("list").addEventListener("scroll", function () {
    var l = $("list");
    if (drawn < shown.length && l.scrollTop + l.clientHeight >= l.scrollHeight - 200) drawMore();
  });
  document.addEventListener("keydown", function (e) {
    if (e.target === $("search") && e.key !== "Enter") return;
    if (e.key === "Enter") { go(selected || shown[0]); e.preventDefault(); return; }
    if (e.key !== "ArrowDown" && e.key !== "ArrowUp") return;
    var i = shown.indexOf(selected) + (e.key === "ArrowDown" ? 1 : -1);
    if (i < 0) i = 0;
    while (i >= drawn && drawn < shown.length) drawMore();
    if (shown[i]) { choose(shown[i]); shown[i].el.scrollIntoView({ block: "nearest" }); }
    e.preventDefault();
  });
  drawLabels();
  drawCats();
  drawSize();
  draw();
  choose(null);
  send("ready");
})();

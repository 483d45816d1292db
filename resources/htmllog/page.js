// The chat log page. The host calls the functions on window; every text it passes is a
// plain string, and every text goes into the document as a text node or a property,
// never as markup, so nothing a chat line says can become an element or a script.
(function () {
  'use strict';
  var cfg = window.__cfg || {};
  var S = window.__chatLogStrings || {};
  var MAXNODES = 600;
  var log = document.getElementById('msgs');
  var sections = {};
  var activeRid = '';
  // An address in lower-case letters up to white space; marks ending a sentence stay text.
  var LINK = /(https?:\/\/[^\s<>]+?)([.,;:!?]*)(?=\s|$)/g;
  var CHECK = ' \u2713';
  // Following the newest line (false while the reader paused autoscroll), and whether the
  // line being put in brings the view to the end.
  var gAutoFollow = true, gStick = true;
  var findMatches = [], findIdx = -1;
  window.__udPendingBubble = null;
  window.__lastSelText = '';

  function store(key, value) { try { window.localStorage.setItem(key, value); } catch (e) {} }
  function stored(key) { try { return window.localStorage.getItem(key); } catch (e) { return null; } }
  function str(key, fallback) { return typeof S[key] === 'string' && S[key] ? S[key] : fallback; }
  function $(id) { return document.getElementById(id); }

  // Commands reach the host as navigations, one at a time: a second navigation made before
  // the first has left would take its place, and a key's press would be lost to its release.
  // The host answers each with cmdTaken(); one that gets no answer holds the rest up a second.
  var cmdQueue = [], cmdOut = false, cmdWatch = 0, cmdAtLoad = false;
  function sendCmd() {
    if (cmdOut || !cmdQueue.length) return;
    // A navigation while the page is still loading would end its loading: the start-up's
    // command waits for the page to be whole.
    if (document.readyState !== 'complete') {
      if (!cmdAtLoad) { cmdAtLoad = true; window.addEventListener('load', function () { setTimeout(sendCmd, 0); }); }
      return;
    }
    cmdOut = true;
    cmdWatch = setTimeout(cmdTaken, 1000);
    window.location.href = 'http://' + cfg.cmdHost + '/' + cmdQueue.shift();
  }
  function cmdTaken() {
    clearTimeout(cmdWatch);
    cmdOut = false;
    sendCmd();
  }
  function goCmd(cmd) {
    cmdQueue.push(cmd);
    sendCmd();
  }
  window.goCmd = goCmd;
  window.cmdTaken = cmdTaken;

  // ------------------------------------------------------------ rooms and lines

  // A line without a room goes to the room "_default_".
  function ridOf(rid) {
    return rid === undefined || rid === null || String(rid) === '' ? '_default_' : String(rid);
  }

  // A room's division, made when missing; a full one is cut down at each look-up, so it
  // holds one line past the cap right after an insertion.
  function section(rid) {
    rid = ridOf(rid);
    var s = sections[rid];
    if (!s) {
      s = document.createElement('div');
      s.className = 'room';
      s.setAttribute('data-rid', rid);
      s.hidden = activeRid !== '' && rid !== activeRid;
      log.appendChild(s);
      sections[rid] = s;
      if (!activeRid) activeRid = rid;
    }
    trim(s);
    return s;
  }
  window.getOrCreateRdiv = section;

  function addLink(parent, text) {
    var u = null;
    try { u = new URL(text); } catch (e) { u = null; }
    if (!u || (u.protocol !== 'http:' && u.protocol !== 'https:')) {
      parent.appendChild(document.createTextNode(text));
      return;
    }
    var a = document.createElement('a');
    a.href = u.href;
    a.textContent = text;
    a.rel = 'noopener noreferrer';
    parent.appendChild(a);
  }

  function addText(parent, text) {
    var lines = String(text).split('\n');
    for (var i = 0; i < lines.length; i++) {
      if (i > 0) parent.appendChild(document.createElement('br'));
      var line = lines[i], last = 0, m;
      LINK.lastIndex = 0;
      while ((m = LINK.exec(line)) !== null) {
        if (m.index > last) parent.appendChild(document.createTextNode(line.slice(last, m.index)));
        addLink(parent, m[1]);
        if (m[2]) parent.appendChild(document.createTextNode(m[2]));
        last = m.index + m[0].length;
      }
      if (last < line.length) parent.appendChild(document.createTextNode(line.slice(last)));
    }
  }

  function span(cls, text) {
    var s = document.createElement('span');
    s.className = cls;
    s.textContent = text;
    return s;
  }

  function safeColour(c) { return /^#[0-9a-f]{6}$/i.test(String(c || '')) ? String(c) : ''; }

  // A speaker's colour made readable on the page: 40 per cent towards white on the dark
  // theme, half as bright on the light one.
  function adjustNickColor(hex) {
    hex = String(hex || '');
    if (hex.length < 7) return hex;
    var dark = document.documentElement.getAttribute('data-theme') === 'dark';
    var out = '#';
    for (var i = 1; i <= 5; i += 2) {
      var c = parseInt(hex.substr(i, 2), 16);
      c = dark ? Math.min(255, c + (255 - c) * 0.4) : c / 2;
      var h = Math.round(c).toString(16);
      out += h.length < 2 ? '0' + h : h;
    }
    return out;
  }
  window.adjustNickColor = adjustNickColor;

  function formatTs(ts) {
    ts = String(ts || '');
    if (!ts || !window.__time12h) return ts;
    var p = ts.split(':');
    if (p.length < 2) return ts;
    var h = parseInt(p[0], 10);
    if (isNaN(h)) return ts;
    return String(h % 12 || 12) + ':' + p[1] + (p.length > 2 ? ':' + p[2] : '') + (h < 12 ? ' AM' : ' PM');
  }

  // The page itself scrolls, under the fixed tab bar.
  function root() { return document.documentElement; }
  function scrollHeight() {
    return Math.max(root() ? root().scrollHeight : 0, document.body ? document.body.scrollHeight : 0);
  }
  function scrollOffset() {
    return (root() && root().scrollTop) || (document.body && document.body.scrollTop) || 0;
  }
  function viewHeight() {
    return (root() && root().clientHeight) || (document.body && document.body.clientHeight) || 0;
  }
  function scrollToOffset(y) {
    if (root()) root().scrollTop = y;
    if (document.body) document.body.scrollTop = y;
    try { window.scrollTo(0, y); } catch (e) {}
  }
  // Near enough to the end counts as reading the newest lines.
  function atBottom() { return scrollHeight() - scrollOffset() - viewHeight() <= 100; }
  function markStick() { gStick = gAutoFollow && atBottom(); }
  function scrollBottom() { scrollToOffset(scrollHeight()); }
  function scrollTopAll() { scrollToOffset(0); }
  function updateJumpBtn() {
    var b = $('jumpBtn');
    if (b) b.className = atBottom() ? '' : 'show';
  }
  window.scrollBottom = scrollBottom;
  window.atBottom = atBottom;
  // A new font moves every line: a view that was following the newest line (at the end, or
  // about to be brought there) is at the end again after it and goes on following; a view
  // the reader paused or scrolled back stays where it is.
  window.restyleKeepingEnd = function (apply) {
    var follow = gAutoFollow && (atBottom() || (scrollPending && gStick));
    apply();
    if (follow) {
      gStick = true;
      scrollBottom();
      setTimeout(function () { if (gStick) scrollBottom(); updateJumpBtn(); }, 0);
    }
    updateJumpBtn();
  };
  // Going to the newest line takes up following again.
  window.jumpToBottom = function () {
    gAutoFollow = true;
    gStick = true;
    scrollBottom();
    setTimeout(scrollBottom, 0);
    updateJumpBtn();
    applyMarks();
  };
  // Whether the page may be put away and rebuilt later from the host's lines without the
  // reader losing anything: at the bottom, following, no find bar, menu, selection or
  // pending bubble.
  window.restReady = function () {
    var shown = function (id) { var e = $(id); return !!e && (e.style.display === 'block' || e.classList.contains('show')); };
    var sel = window.getSelection ? window.getSelection() : null;
    // A page that comes back shows the general tab: one showing another tab stays awake.
    return atBottom() && gAutoFollow && activeFilter() === 'general' && !shown('findbar') && !shown('ctxmenu') && !shown('textctxmenu') &&
      !window.__udPendingBubble && !(sel && !sel.isCollapsed);
  };

  // A full room division loses its oldest lines; a hidden one is trimmed without scrolling,
  // and the shown one, while the reader has paused autoscroll, keeps the lines in view where
  // they are.
  function trim(s) {
    if (s.childNodes.length <= MAXNODES) return;
    if (s.hidden || gAutoFollow) {
      while (s.childNodes.length > MAXNODES) s.removeChild(s.firstChild);
      return;
    }
    var h = scrollHeight(), y = scrollOffset();
    while (s.childNodes.length > MAXNODES) s.removeChild(s.firstChild);
    var h2 = scrollHeight();
    if (h2 < h) scrollToOffset(Math.max(0, y - (h - h2)));
  }

  // Reading the scroll position forces a layout: it is read once per frame, and the
  // scroll to the end follows in the next frame, however many lines came meanwhile.
  var scrollPending = false;
  function scheduleScroll() {
    if (scrollPending) return;
    scrollPending = true;
    var run = function () {
      if (!scrollPending) return;
      scrollPending = false;
      if (gStick) scrollBottom();
      updateJumpBtn();
    };
    if (window.requestAnimationFrame) window.requestAnimationFrame(run);
    setTimeout(run, 50);  // a hidden viewer may hold its frames back
  }

  function place(rid, line) {
    var s = section(rid);
    var shown = ridOf(rid) === activeRid;
    if (shown && !scrollPending) markStick();
    if (!msgMatchesFilter(line, activeFilter())) line.classList.add('hidden');
    s.appendChild(line);
    if (shown) scheduleScroll();
  }

  function line(kind, ts) {
    var d = document.createElement('div');
    d.className = 'msg ' + String(kind || 'chat');
    if (ts) {
      var t = span('ts', formatTs(ts));
      t.setAttribute('data-rawts', String(ts));
      d.appendChild(t);
    }
    return d;
  }

  window.appendMsg = function (rid, kind, ts, nick, body, tooltip, nickColor) {
    var d = line(kind || 'chat', ts);
    if (tooltip) d.title = String(tooltip);
    if (nick) {
      var n = span('nick', String(nick) + ':');
      var c = safeColour(nickColor);
      if (c && (kind === 'chat' || kind === 'me')) n.style.color = adjustNickColor(c);
      d.appendChild(n);
    }
    var b = span('body', '');
    addText(b, body);
    d.appendChild(b);
    place(rid, d);
  };

  window.appendWhisper = function (rid, kind, ts, sender, displayedNick, body, dir, nickColor, customHeader) {
    var d = line((kind || 'whisper') + ' twoline', '');
    var template = '\u{1F442} ' + (customHeader ? String(customHeader)
      : 'whisper ' + String(dir || '') + ' ' + String(displayedNick || '?')) + '  __TS__';
    var h = span('whisperHeader', template.replace('__TS__', formatTs(ts)));
    if (ts) {
      h.setAttribute('data-rawts', String(ts));
      h.setAttribute('data-tstemplate', template);
    }
    d.appendChild(h);
    var wb = span('whisperBody', '');
    if (sender) {
      var n = span('nick', String(sender) + ':');
      var c = safeColour(nickColor);
      if (c) n.style.color = adjustNickColor(c);
      wb.appendChild(n);
      wb.appendChild(document.createTextNode(' '));
    }
    var b = span('body', '');
    addText(b, body);
    wb.appendChild(b);
    d.appendChild(wb);
    place(rid, d);
  };

  window.switchRoom = function (rid) {
    rid = ridOf(rid);
    section(rid);
    activeRid = rid;
    for (var k in sections) sections[k].hidden = k !== rid;
    gStick = gAutoFollow;
    scrollBottom();
    setTimeout(scrollBottom, 0);
    updateJumpBtn();
    if (findOpen()) doFind();
  };

  // ------------------------------------------------------------ user details

  function udHeader(ts, nick) {
    var h = document.createElement('div');
    if (ts) {
      var t = span('ts', formatTs(ts) + '  ');
      t.setAttribute('data-rawts', String(ts));
      h.appendChild(t);
    }
    h.appendChild(span('ud-title', str('userDetailsTitle', 'User details') + ': ' + String(nick)));
    return h;
  }

  window.appendUserDetailsLoading = function (rid, ts, nick) {
    var s = section(rid);
    if (!scrollPending) markStick();
    var d = document.createElement('div');
    d.className = 'msg userdetails';
    d.appendChild(udHeader(ts, nick || ''));
    var l = document.createElement('div');
    l.className = 'ud-denied';
    l.style.color = '#8b7866';
    l.textContent = str('userDetailsLoading', 'Loading...');
    d.appendChild(l);
    // Under the tab's filter as any line is.
    if (!msgMatchesFilter(d, activeFilter())) d.classList.add('hidden');
    s.appendChild(d);
    window.__udPendingBubble = d;
    if (ridOf(rid) === activeRid) scheduleScroll();
  };

  var RANKS = { g: 'God', w: 'Wizard', m: 'Member', o: 'Owner' };

  window.appendUserDetails = function (rid, ts, nick, rank, ip, room, zcode, software, verified) {
    var s = section(rid);
    if (!scrollPending) markStick();
    var d = window.__udPendingBubble;
    if (d && d.parentNode) {
      while (d.firstChild) d.removeChild(d.firstChild);
    } else {
      d = document.createElement('div');
      d.className = 'msg userdetails';
      s.appendChild(d);
    }
    window.__udPendingBubble = null;
    d.appendChild(udHeader(ts, nick ? nick : '?'));
    rank = String(rank || ''); ip = String(ip || ''); room = String(room || '');
    zcode = String(zcode || ''); software = String(software || '');
    if (!rank && !ip && !room && !zcode && !software) {
      var none = document.createElement('div');
      none.className = 'ud-denied';
      none.textContent = str('userDetailsNoResponse', 'No response from server.');
      d.appendChild(none);
    } else {
      var table = document.createElement('table');
      table.className = 'ud-table';
      var addRow = function (label, value, isIp, mark) {
        var tr = document.createElement('tr');
        var l = document.createElement('td');
        l.className = 'ud-label';
        l.textContent = label + ':';
        var v = document.createElement('td');
        v.className = value ? 'ud-value' : 'ud-value muted';
        if (mark) v.appendChild(span('ud-verified', '\u2714 '));
        if (isIp && value) {
          var ipSpan = span('ip-lookup', value);
          ipSpan.setAttribute('data-ip', value);
          v.appendChild(ipSpan);
        } else {
          v.appendChild(document.createTextNode(value || '\u2014'));
        }
        tr.appendChild(l);
        tr.appendChild(v);
        table.appendChild(tr);
      };
      addRow(str('lblRank', 'Rank'), RANKS[rank] || rank, false, false);
      addRow('IP', ip, true, false);
      addRow(str('lblRoom', 'Room'), room, false, false);
      addRow(str('lblZcode', 'Z code'), zcode, false, false);
      addRow(str('lblSoftware', 'Software'), software, false, verified === '1');
      d.appendChild(table);
      if (!zcode || !software) {
        var note = document.createElement('div');
        note.className = 'ud-denied';
        note.textContent = str('userDetailsNoResponse', 'Some fields restricted.');
        d.appendChild(note);
      }
    }
    if (!msgMatchesFilter(d, activeFilter())) d.classList.add('hidden');
    if (ridOf(rid) === activeRid) scheduleScroll();
  };

  // ------------------------------------------------------------ address location

  // Where an address lies, asked of the maker's location service after the pointer has
  // rested on it 400 ms. Each answer, a failure included, is kept for the page's life, so an
  // address is asked for once; the answer's words go in as text.
  window.__geoCache = {};
  window.__geoTooltipEl = null;
  window.__geoHoverTimer = null;

  function ensureGeoTooltip() {
    if (!window.__geoTooltipEl) {
      var t = document.createElement('div');
      t.id = 'geo-tooltip';
      document.body.appendChild(t);
      window.__geoTooltipEl = t;
    }
    return window.__geoTooltipEl;
  }
  window.ensureGeoTooltip = ensureGeoTooltip;

  function showGeoTooltip(spanEl, data) {
    var t = ensureGeoTooltip();
    while (t.firstChild) t.removeChild(t.firstChild);
    if (data && data.error) {
      t.appendChild(span('geo-line', '(no location data)'));
    } else if (data) {
      var first = (data.city ? data.city + ', ' : '') + (data.country || '');
      if (first) t.appendChild(span('geo-line', String(first).trim()));
      if (data.region) t.appendChild(span('geo-line geo-muted', String(data.region)));
      if (data.tz) t.appendChild(span('geo-line geo-muted', String(data.tz)));
    }
    var r = spanEl.getBoundingClientRect();
    t.style.left = Math.max(8, r.left) + 'px';
    t.style.top = Math.max(8, r.top - 8 - 80) + 'px';
    t.classList.add('show');
  }
  window.showGeoTooltip = showGeoTooltip;

  function hideGeoTooltip() {
    if (window.__geoTooltipEl) window.__geoTooltipEl.classList.remove('show');
  }
  window.hideGeoTooltip = hideGeoTooltip;

  function fetchGeoFor(spanEl, ip) {
    var known = window.__geoCache[ip];
    if (known) {
      showGeoTooltip(spanEl, known);
      return;
    }
    if (!cfg.geoBase) return;
    try {
      var x = new XMLHttpRequest();
      x.onreadystatechange = function () {
        if (x.readyState !== 4) return;
        try {
          var value = JSON.parse(x.responseText);
          window.__geoCache[ip] = value;
          showGeoTooltip(spanEl, value);
        } catch (e) {
          var failed = { error: true };
          window.__geoCache[ip] = failed;
          showGeoTooltip(spanEl, failed);
        }
      };
      x.open('GET', cfg.geoBase + '/geo/' + encodeURIComponent(ip), true);
      x.send();
    } catch (e) {}
  }
  window.fetchGeoFor = fetchGeoFor;

  function isAddress(el) { return el && el.classList && el.classList.contains('ip-lookup'); }
  document.addEventListener('mouseover', function (e) {
    if (!isAddress(e.target)) return;
    clearTimeout(window.__geoHoverTimer);
    var el = e.target, ip = el.getAttribute('data-ip');
    window.__geoHoverTimer = setTimeout(function () { fetchGeoFor(el, ip); }, 400);
  }, true);
  document.addEventListener('mouseout', function (e) {
    if (!isAddress(e.target)) return;
    clearTimeout(window.__geoHoverTimer);
    hideGeoTooltip();
  }, true);

  // ------------------------------------------------------------ tabs and view settings

  function activeFilter() {
    var t = document.querySelector('.tab.active');
    return t ? t.getAttribute('data-filter') : 'general';
  }

  function has(m, c) { return m.classList.contains(c); }
  // Which lines a tab shows: whispers on their own tab, pages and the operator log on the
  // operators' tab; strict mode keeps the general tab to talk, update notices and media.
  function msgMatchesFilter(m, f) {
    if (f === 'whisper') return has(m, 'whisper');
    if (f === 'operator') return has(m, 'page') || has(m, 'adminlog') || has(m, 'userdetails');
    if (f === 'general') {
      if (has(m, 'info')) return true;
      if (has(m, 'page') || has(m, 'adminlog')) return !window.__strictGeneral;
      if (!window.__strictGeneral) return true;
      return ['chat', 'whisper', 'me', 'videoplay', 'plnow', 'plskip'].some(function (c) { return has(m, c); });
    }
    return has(m, f);
  }
  window.msgMatchesFilter = msgMatchesFilter;

  function setFilter(el, f) {
    var tabs = document.querySelectorAll('.tab');
    for (var i = 0; i < tabs.length; i++) tabs[i].classList.remove('active');
    if (el) el.classList.add('active');
    var all = log.querySelectorAll('.msg');
    for (var j = 0; j < all.length; j++) all[j].classList.toggle('hidden', !msgMatchesFilter(all[j], f));
  }
  function tabFor(f) { return document.querySelector('.tab[data-filter="' + f + '"]'); }

  window.showTab = function (el, f) {
    setFilter(el, f);
    scrollBottom();
    updateJumpBtn();
    if (findOpen()) doFind();
    if (!window.__applyingRemoteState) goCmd('save-filter:' + f);
  };

  function label(id, on) {
    var el = $(id);
    if (!el || !el.firstChild) return;
    var t = el.firstChild.nodeValue.replace(/ \u2713$/, '');
    el.firstChild.nodeValue = on ? t + CHECK : t;
  }

  function applyMarks() {
    label('strictItem', window.__strictGeneral);
    label('compactItem', window.__compactMode);
    label('time12hItem', window.__time12h);
    label('pauseScrollItem', !gAutoFollow);
    label('pauseScrollItemCtx', !gAutoFollow);
    document.body.classList.toggle('compact', !!window.__compactMode);
  }

  window.applyRoomState = function (filter, strict, compact) {
    if (filter !== 'general' && filter !== 'whisper' && filter !== 'operator') filter = 'general';
    if (!tabFor(filter)) filter = 'general';
    window.__strictGeneral = strict === '1';
    window.__compactMode = compact === '1';
    applyMarks();
    // The room's tab as a click on it would show it, the find run again under its filter,
    // without telling the window the filter it just handed over.
    window.__applyingRemoteState = true;
    try { window.showTab(tabFor(filter), filter); } finally { window.__applyingRemoteState = false; }
  };

  // An item closes the menu it stands in; a click outside the menus closes both.
  function hideOptions() { var m = $('ctxmenu'); if (m) m.style.display = 'none'; }
  function hideTextMenu() { var t = $('textctxmenu'); if (t) t.style.display = 'none'; }
  function hideMenus() {
    hideOptions();
    hideTextMenu();
  }

  window.toggleDarkMode = function () {
    hideOptions();
    var dark = document.documentElement.getAttribute('data-theme') !== 'dark';
    document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
    store('chatlog.theme', dark ? 'dark' : 'light');
    goCmd('save-dark:' + (dark ? 'dark' : 'light'));
  };
  window.toggleStrictGeneral = function () {
    hideOptions();
    window.__strictGeneral = !window.__strictGeneral;
    store('chatlog.strictGeneral', window.__strictGeneral ? '1' : '0');
    applyMarks();
    var active = document.querySelector('.tab.active');
    window.__applyingRemoteState = true;
    if (active) window.showTab(active, active.getAttribute('data-filter'));
    window.__applyingRemoteState = false;
    goCmd('save-strict:' + (window.__strictGeneral ? '1' : '0'));
  };
  window.toggleCompact = function () {
    hideOptions();
    window.__compactMode = !window.__compactMode;
    store('chatlog.compact', window.__compactMode ? '1' : '0');
    applyMarks();
    goCmd('save-compact:' + (window.__compactMode ? '1' : '0'));
  };
  window.toggleTime12h = function () {
    hideOptions();
    window.__time12h = !window.__time12h;
    var stamps = document.querySelectorAll('.ts[data-rawts]');
    for (var i = 0; i < stamps.length; i++) stamps[i].textContent = formatTs(stamps[i].getAttribute('data-rawts'));
    var heads = document.querySelectorAll('.whisperHeader[data-tstemplate]');
    for (var j = 0; j < heads.length; j++)
      heads[j].textContent = heads[j].getAttribute('data-tstemplate').replace('__TS__', formatTs(heads[j].getAttribute('data-rawts')));
    applyMarks();
    goCmd('save-time12h:' + (window.__time12h ? '1' : '0'));
  };
  window.togglePauseScroll = function () {
    hideOptions();
    gAutoFollow = !gAutoFollow;
    gStick = true;
    if (gAutoFollow) scrollBottom();
    applyMarks();
  };
  window.togglePauseScrollFromCtx = function () {
    hideTextMenu();
    window.togglePauseScroll();
  };

  window.clearLog = function () {
    hideOptions();
    window.closeFind();
    if (!activeRid) return;
    var s = sections[activeRid];
    while (s && s.firstChild) s.removeChild(s.firstChild);
    goCmd('clear-buf:' + activeRid);
  };
  window.clearLogFromCtx = function () {
    hideTextMenu();
    window.clearLog();
  };

  window.ensureOperatorTab = function (labelText) {
    var t = document.querySelector('.tab[data-filter="operator"]');
    if (!t) {
      t = document.createElement('div');
      t.className = 'tab';
      t.setAttribute('data-filter', 'operator');
      t.textContent = '\u{1F6E1}';
      document.querySelector('.tabs').insertBefore(t, document.querySelector('.findbtn'));
    }
    t.hidden = false;
    t.title = String(labelText);
    window.__hasOpTab = true;
  };

  window.setTheme = function (theme) {
    document.documentElement.setAttribute('data-theme', theme === 'dark' ? 'dark' : 'light');
  };

  // ------------------------------------------------------------ find

  function findOpen() { var b = $('findbar'); return !!b && b.className === 'show'; }
  window.findOpen = findOpen;

  // The room's lines, or the whole log when no room is shown yet.
  function activeLogRoot() { return sections[activeRid] || log || document; }

  function escRe(q) { return q.replace(/[.*+?^${}()|[\]\\]/g, '\\$&'); }

  function clearMarks() {
    var marks = document.querySelectorAll('mark');
    for (var i = 0; i < marks.length; i++) {
      var m = marks[i], parent = m.parentNode;
      while (m.firstChild) parent.insertBefore(m.firstChild, m);
      parent.removeChild(m);
      parent.normalize();
    }
    findMatches = [];
    findIdx = -1;
  }

  // Every occurrence in one line's text gets a mark; a match never spans two text nodes.
  function highlightInElement(el, re) {
    var nodes = [], walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT, null);
    while (walker.nextNode()) nodes.push(walker.currentNode);
    for (var i = 0; i < nodes.length; i++) {
      var text = nodes[i].nodeValue;
      re.lastIndex = 0;
      if (!re.test(text)) continue;
      re.lastIndex = 0;
      var frag = document.createDocumentFragment(), last = 0, m;
      while ((m = re.exec(text)) !== null) {
        if (!m[0].length) { re.lastIndex++; continue; }
        if (m.index > last) frag.appendChild(document.createTextNode(text.slice(last, m.index)));
        var mark = document.createElement('mark');
        mark.appendChild(document.createTextNode(m[0]));
        frag.appendChild(mark);
        last = m.index + m[0].length;
      }
      if (last < text.length) frag.appendChild(document.createTextNode(text.slice(last)));
      nodes[i].parentNode.replaceChild(frag, nodes[i]);
    }
  }

  function updateFindCount() {
    var c = $('findcount');
    if (c) c.textContent = findMatches.length ? (findIdx + 1) + ' of ' + findMatches.length : 'No matches';
  }

  function findTopOcc() {
    var bar = $('findbar'), tabs = document.querySelector('.tabs');
    if (bar && findOpen()) return bar.getBoundingClientRect().bottom + 6;
    if (tabs) return tabs.getBoundingClientRect().bottom + 6;
    return 80;
  }

  // The bar sits right under the tab bar, and the log clear of both, at any zoom.
  function placeFind() {
    var bar = $('findbar'), tabs = document.querySelector('.tabs');
    if (!bar || !tabs || !findOpen()) return;
    bar.style.top = '36px';
    var w = tabs.getBoundingClientRect().bottom, g = bar.getBoundingClientRect().top;
    if (g > 0 && Math.abs(w - g) > 0.5) bar.style.top = (36 * w / g) + 'px';
    var z = parseFloat(document.body.style.zoom);
    if (!z) z = 1;
    document.body.style.paddingTop = Math.ceil((bar.getBoundingClientRect().bottom + 2) / z) + 'px';
  }

  function scrollMatchIntoView(cur) {
    if (!cur || !cur.getBoundingClientRect) return;
    placeFind();
    var r = cur.getBoundingClientRect(), t = findTopOcc();
    var v = window.innerHeight || document.documentElement.clientHeight;
    try {
      if (r.top < t) window.scrollBy(0, r.top - t - 10);
      else if (r.bottom > v) window.scrollBy(0, r.bottom - v + 10);
    } catch (e) {}
  }

  function markCurrent() {
    for (var i = 0; i < findMatches.length; i++) findMatches[i].className = '';
    if (findIdx < 0 || findIdx >= findMatches.length) return;
    findMatches[findIdx].className = 'cur';
    scrollMatchIntoView(findMatches[findIdx]);
    updateFindCount();
  }

  // Searches the shown room's line texts for the query, literally and ignoring case; the
  // oldest visible occurrence comes first.
  function doFind() {
    clearMarks();
    var q = String($('findinput').value || '');
    if (!q) { $('findcount').textContent = ''; return; }
    var re = new RegExp(escRe(q), 'gi'), rootEl = activeLogRoot();
    var bodies = rootEl.querySelectorAll('.msg .body');
    for (var i = 0; i < bodies.length; i++) highlightInElement(bodies[i], re);
    var marks = rootEl.querySelectorAll('mark');
    for (var j = 0; j < marks.length; j++) if (marks[j].offsetParent !== null) findMatches.push(marks[j]);
    if (findMatches.length) { findIdx = 0; markCurrent(); }
    updateFindCount();
  }
  window.doFind = doFind;
  window.findNext = function () {
    if (!findMatches.length) return;
    findIdx = (findIdx + 1) % findMatches.length;
    markCurrent();
  };
  window.findPrev = function () {
    if (!findMatches.length) return;
    findIdx = (findIdx - 1 + findMatches.length) % findMatches.length;
    markCurrent();
  };
  window.openFind = function () {
    hideOptions();
    $('findbar').className = 'show';
    document.body.classList.add('findshown');
    placeFind();
    var input = $('findinput');
    input.focus();
    input.select();
    if (input.value) doFind();
  };
  window.toggleFind = function () {
    if (findOpen()) window.closeFind();
    else window.openFind();
  };
  window.closeFind = function () {
    var bar = $('findbar');
    if (!bar) return;
    bar.className = '';
    document.body.classList.remove('findshown');
    document.body.style.paddingTop = '';
    clearMarks();
    var c = $('findcount');
    if (c) c.textContent = '';
  };
  window.findKeyDown = function (e) {
    e = e || window.event;
    var k = window.keyCodeOf(e);
    if (k === 27) {
      window.closeFind();
    } else if (k === 13) {
      if (e.shiftKey) window.findPrev(); else window.findNext();
      if (e.preventDefault) e.preventDefault();
    }
  };

  // ------------------------------------------------------------ menus, selection, copy

  window.toggleMenu = function (e) {
    if (e) e.stopPropagation();
    var m = $('ctxmenu');
    if (m.style.display === 'block') { m.style.display = 'none'; return; }
    var r = document.querySelector('.hamburger').getBoundingClientRect();
    m.style.display = 'block';
    m.style.top = r.bottom + 'px';
    m.style.left = (r.right - m.offsetWidth) + 'px';
  };

  window.selectAllLog = function () {
    hideTextMenu();
    try { window.focus(); } catch (e) {}
    var sel = window.getSelection && window.getSelection();
    if (!sel) return;
    try { sel.removeAllRanges(); } catch (e) {}
    try { var r = document.createRange(); r.selectNodeContents(log); sel.addRange(r); } catch (e) {}
  };

  window.copyLogSelection = function () {
    hideTextMenu();
    var text = window.__lastSelText;
    if (!text) { try { text = String(window.getSelection()); } catch (e) { text = ''; } }
    if (!text) text = log.innerText || log.textContent || '';
    if (!text) return;
    var ta = document.createElement('textarea');
    ta.value = text;
    ta.style.position = 'fixed';
    ta.style.left = '-9999px';
    ta.style.top = '0';
    document.body.appendChild(ta);
    ta.focus();
    ta.select();
    try { document.execCommand('copy'); } catch (e) {}
    document.body.removeChild(ta);
    window.__lastSelText = '';
  };

  var ACTIONS = {
    dark: window.toggleDarkMode, strict: window.toggleStrictGeneral, compact: window.toggleCompact,
    time12h: window.toggleTime12h, pause: window.togglePauseScroll, pausectx: window.togglePauseScrollFromCtx,
    titlebar: function () { hideOptions(); goCmd('toggle-titlebar'); },
    archive: function () { hideOptions(); goCmd('open-archive'); },
    legacy: function () { hideOptions(); goCmd('switch-to-legacy'); },
    clear: window.clearLog, clearctx: window.clearLogFromCtx,
    selectall: window.selectAllLog, copy: window.copyLogSelection
  };

  function inside(node, test) {
    for (; node && node !== document; node = node.parentNode) if (node.nodeType === 1 && test(node)) return node;
    return null;
  }

  document.addEventListener('click', function (e) {
    var t = e.target;
    var item = inside(t, function (n) { return n.classList.contains('item') && n.hasAttribute('data-act'); });
    if (item) { ACTIONS[item.getAttribute('data-act')](); return; }
    var tab = inside(t, function (n) { return n.classList.contains('tab'); });
    if (tab) { hideMenus(); window.showTab(tab, tab.getAttribute('data-filter')); return; }
    if (inside(t, function (n) { return n.classList.contains('hamburger'); })) { window.toggleMenu(e); return; }
    if (inside(t, function (n) { return n.id === 'ctxmenu' || n.id === 'textctxmenu'; })) return;
    // A button does its own work first; the click then closes the menus like any other.
    if (inside(t, function (n) { return n.classList.contains('findbtn'); })) window.toggleFind();
    else if (inside(t, function (n) { return n.id === 'jumpBtn'; })) window.jumpToBottom();
    else {
      var id = t && t.id;
      if (id === 'findprev') window.findPrev();
      else if (id === 'findnext') window.findNext();
      else if (id === 'findclose') window.closeFind();
    }
    hideMenus();
  });

  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
    try { window.__lastSelText = String(window.getSelection() || ''); } catch (err) { window.__lastSelText = ''; }
    hideOptions();
    var m = $('textctxmenu');
    if (!m) return;
    m.style.display = 'block';
    var sx = window.pageXOffset || 0, sy = window.pageYOffset || 0;
    var x = e.clientX || 0, y = e.clientY || 0;
    if (x + m.offsetWidth > window.innerWidth) x = window.innerWidth - m.offsetWidth - 4;
    if (y + m.offsetHeight > window.innerHeight) y = window.innerHeight - m.offsetHeight - 4;
    m.style.top = (y + sy) + 'px';
    m.style.left = (x + sx) + 'px';
  });

  $('findinput').addEventListener('input', doFind);
  $('findinput').addEventListener('keydown', window.findKeyDown);
  window.addEventListener('scroll', updateJumpBtn);

  // The key's code; a key event made without one is known by its name.
  var CODES = { Tab: 9, Enter: 13, Escape: 27, End: 35, Home: 36, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
    ArrowDown: 40, f: 70, F: 70 };
  function keyCodeOf(e) { return e.keyCode || CODES[e.key] || 0; }
  window.keyCodeOf = keyCodeOf;
  function suppress(e) { if (e.preventDefault) e.preventDefault(); else e.returnValue = false; }
  function inField(e) {
    var t = e.target || e.srcElement;
    return !!t && (t.tagName === 'INPUT' || t.tagName === 'TEXTAREA');
  }
  // Arrow keys belong to the room: the window hands them to the main window's room view.
  function logArrow(k, verb) {
    var code = k === 37 ? 28 : k === 39 ? 29 : k === 38 ? 30 : 31;
    try { goCmd(verb + code); } catch (e) {}
  }
  function logKeyDown(e) {
    e = e || window.event;
    var k = keyCodeOf(e);
    if (k === 9 && e.ctrlKey && !e.altKey && !e.metaKey) {
      try { goCmd(e.shiftKey ? 'prev-tab' : 'next-tab'); } catch (err) {}
      suppress(e);
      return false;
    }
    if (k === 70 && (e.ctrlKey || e.metaKey) && !e.altKey) { window.openFind(); suppress(e); return false; }
    if (inField(e)) return true;
    if (k >= 37 && k <= 40) { logArrow(k, 'arrow-down:'); suppress(e); return false; }
    if (k !== 36 && k !== 35) return true;
    if (k === 36) { scrollTopAll(); gStick = false; updateJumpBtn(); }
    else window.jumpToBottom();
    suppress(e);
    return false;
  }
  function logKeyUp(e) {
    e = e || window.event;
    if (inField(e)) return true;
    var k = keyCodeOf(e);
    if (k < 37 || k > 40) return true;
    logArrow(k, 'arrow-up:');
    suppress(e);
    return false;
  }
  window.logKeyDown = logKeyDown;
  window.logKeyUp = logKeyUp;
  document.addEventListener('keydown', logKeyDown);
  document.addEventListener('keyup', logKeyUp);

  // ------------------------------------------------------------ start-up
  if (window.__strictGeneral === undefined) window.__strictGeneral = stored('chatlog.strictGeneral') === '1';
  if (window.__compactMode === undefined) window.__compactMode = stored('chatlog.compact') === '1';
  if (cfg.hasOpTab) window.ensureOperatorTab(cfg.opTabLabel || 'Operator');
  applyMarks();
  // The active tab is taken up again as by a click, so the window hears which tab the new
  // page shows (the general tab of a fresh page).
  var startTab = document.querySelector('.tab.active');
  if (startTab) window.showTab(startTab, startTab.getAttribute('data-filter'));
  else setFilter(tabFor('general'), 'general');
  scrollBottom();
  window.__pageReady = true;
})();

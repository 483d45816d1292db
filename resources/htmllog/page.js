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
  var LINK = /https?:\/\/[^\s<>"'`]+/gi;
  var CHECK = ' \u2713';
  var gAutoFollow = true, gStick = true, gPaused = false;
  var findMatches = [], findIdx = -1;
  window.__udPendingBubble = null;
  window.__lastSelText = '';

  function store(key, value) { try { window.localStorage.setItem(key, value); } catch (e) {} }
  function stored(key) { try { return window.localStorage.getItem(key); } catch (e) { return null; } }
  function str(key, fallback) { return typeof S[key] === 'string' && S[key] ? S[key] : fallback; }
  function $(id) { return document.getElementById(id); }

  function goCmd(cmd) { window.location.href = 'http://' + cfg.cmdHost + '/' + cmd; }
  window.goCmd = goCmd;

  // ------------------------------------------------------------ rooms and lines

  function section(rid) {
    rid = String(rid);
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
        addLink(parent, m[0]);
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

  function formatTs(ts) {
    ts = String(ts || '');
    if (!ts || !window.__time12h) return ts;
    var p = ts.split(':'), h = parseInt(p[0], 10);
    if (isNaN(h)) return ts;
    var suffix = h >= 12 ? ' PM' : ' AM';
    p[0] = String(h % 12 || 12);
    return p.join(':') + suffix;
  }

  function atBottom() { return log.scrollTop + log.clientHeight >= log.scrollHeight - 4; }
  function markStick() { gStick = gAutoFollow && !gPaused && atBottom(); }
  function scrollBottom() { log.scrollTop = log.scrollHeight; }
  function updateJumpBtn() {
    var b = $('jumpBtn');
    if (b) b.classList.toggle('show', !atBottom());
  }
  window.jumpToBottom = function () { scrollBottom(); updateJumpBtn(); };
  // Whether the page may be put away and rebuilt later from the host's lines without the
  // reader losing anything: at the bottom, following, no find bar, menu, selection or
  // pending bubble.
  window.restReady = function () {
    var shown = function (id) { var e = $(id); return !!e && (e.style.display === 'block' || e.classList.contains('show')); };
    var sel = window.getSelection ? window.getSelection() : null;
    return atBottom() && !gPaused && !shown('findbar') && !shown('ctxmenu') && !shown('textctxmenu') &&
      !window.__udPendingBubble && !(sel && !sel.isCollapsed);
  };

  // A full room division loses its oldest lines; a hidden one is trimmed without scrolling.
  function trim(s) { while (s.childNodes.length > MAXNODES) s.removeChild(s.firstChild); }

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
    var shown = String(rid) === activeRid;
    if (shown && !scrollPending) markStick();
    s.appendChild(line);
    trim(s);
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
      if (c && (kind === 'chat' || kind === 'me')) n.style.color = c;
      d.appendChild(n);
    }
    var b = span('body', '');
    addText(b, body);
    d.appendChild(b);
    place(rid, d);
  };

  window.appendWhisper = function (rid, kind, ts, sender, displayedNick, body, dir, nickColor, customHeader) {
    var d = line((kind || 'whisper') + ' twoline', '');
    var head = customHeader ? String(customHeader) : 'whisper ' + String(dir || '') + ' ' + String(displayedNick || '?');
    var h = span('head', '\u{1F442} ' + head + '  ');
    if (ts) {
      var t = span('ts', formatTs(ts));
      t.setAttribute('data-rawts', String(ts));
      h.appendChild(t);
    }
    d.appendChild(h);
    d.appendChild(document.createElement('br'));
    if (sender) {
      var n = span('nick', String(sender) + ':');
      var c = safeColour(nickColor);
      if (c) n.style.color = c;
      d.appendChild(n);
    }
    var b = span('body', '');
    addText(b, body);
    d.appendChild(b);
    place(rid, d);
  };

  window.switchRoom = function (rid) {
    rid = String(rid);
    section(rid);
    activeRid = rid;
    for (var k in sections) sections[k].hidden = k !== rid;
    if (findMatches.length) doFind();
    scrollBottom();
    updateJumpBtn();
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
    s.appendChild(d);
    trim(s);
    window.__udPendingBubble = d;
    if (String(rid) === activeRid) scheduleScroll();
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
      trim(s);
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
    if (String(rid) === activeRid) scheduleScroll();
  };

  // ------------------------------------------------------------ tabs and view settings

  function activeFilter() {
    var t = document.querySelector('.tab.active');
    return t ? t.getAttribute('data-filter') : 'general';
  }

  function setFilter(f) {
    var tabs = document.querySelectorAll('.tabs .tab[data-filter]');
    for (var i = 0; i < tabs.length; i++) tabs[i].classList.toggle('active', tabs[i].getAttribute('data-filter') === f);
    log.className = 'msgs filter-' + f;
    if (findMatches.length) doFind();
  }

  window.showTab = function (el, f) {
    setFilter(f);
    goCmd('save-filter:' + f);
    scrollBottom();
    updateJumpBtn();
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
    label('pauseScrollItem', gPaused);
    label('pauseScrollItemCtx', gPaused);
    document.body.classList.toggle('strict', !!window.__strictGeneral);
    document.body.classList.toggle('compact', !!window.__compactMode);
  }

  window.applyRoomState = function (filter, strict, compact) {
    if (filter !== 'general' && filter !== 'whisper' && filter !== 'operator') filter = 'general';
    if (filter === 'operator' && !document.querySelector('.tab[data-filter="operator"]')) filter = 'general';
    setFilter(filter);
    window.__strictGeneral = strict === '1';
    window.__compactMode = compact === '1';
    applyMarks();
  };

  function hideMenus() {
    var m = $('ctxmenu'), t = $('textctxmenu');
    if (m) m.style.display = 'none';
    if (t) t.style.display = 'none';
  }

  window.toggleDarkMode = function () {
    hideMenus();
    var dark = document.documentElement.getAttribute('data-theme') !== 'dark';
    document.documentElement.setAttribute('data-theme', dark ? 'dark' : 'light');
    store('chatlog.theme', dark ? 'dark' : 'light');
    goCmd('save-dark:' + (dark ? 'dark' : 'light'));
  };
  window.toggleStrictGeneral = function () {
    hideMenus();
    window.__strictGeneral = !window.__strictGeneral;
    store('chatlog.strictGeneral', window.__strictGeneral ? '1' : '0');
    applyMarks();
    goCmd('save-strict:' + (window.__strictGeneral ? '1' : '0'));
  };
  window.toggleCompact = function () {
    hideMenus();
    window.__compactMode = !window.__compactMode;
    store('chatlog.compact', window.__compactMode ? '1' : '0');
    applyMarks();
    goCmd('save-compact:' + (window.__compactMode ? '1' : '0'));
  };
  window.toggleTime12h = function () {
    hideMenus();
    window.__time12h = !window.__time12h;
    var stamps = document.querySelectorAll('.ts[data-rawts]');
    for (var i = 0; i < stamps.length; i++) stamps[i].textContent = formatTs(stamps[i].getAttribute('data-rawts'));
    applyMarks();
    goCmd('save-time12h:' + (window.__time12h ? '1' : '0'));
  };
  window.togglePauseScroll = function () {
    hideMenus();
    gPaused = !gPaused;
    if (!gPaused) scrollBottom();
    applyMarks();
  };
  window.togglePauseScrollFromCtx = window.togglePauseScroll;

  window.clearLog = function () {
    hideMenus();
    window.closeFind();
    if (!activeRid) return;
    var s = sections[activeRid];
    while (s && s.firstChild) s.removeChild(s.firstChild);
    goCmd('clear-buf:' + activeRid);
  };
  window.clearLogFromCtx = window.clearLog;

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

  function clearHits() {
    for (var i = 0; i < findMatches.length; i++) findMatches[i].classList.remove('findhit', 'findcur');
  }

  function showCurrent() {
    var c = $('findcount');
    if (c) c.textContent = findMatches.length ? (findIdx + 1) + '/' + findMatches.length : ($('findinput').value ? '0' : '');
    for (var i = 0; i < findMatches.length; i++) findMatches[i].classList.toggle('findcur', i === findIdx);
    var cur = findMatches[findIdx];
    if (cur && cur.scrollIntoView) cur.scrollIntoView({ block: 'center' });
  }

  function doFind() {
    clearHits();
    findMatches = [];
    findIdx = -1;
    var q = String($('findinput').value || '').toLowerCase();
    var s = sections[activeRid];
    if (q && s) {
      var all = s.querySelectorAll('.msg');
      for (var i = 0; i < all.length; i++) {
        var m = all[i];
        if (m.offsetParent === null) continue;  // filtered out by the tab or the strict mode
        if (String(m.textContent).toLowerCase().indexOf(q) >= 0) {
          m.classList.add('findhit');
          findMatches.push(m);
        }
      }
      findIdx = findMatches.length - 1;
    }
    showCurrent();
  }
  window.doFind = doFind;
  window.findNext = function () {
    if (!findMatches.length) return;
    findIdx = (findIdx + 1) % findMatches.length;
    showCurrent();
  };
  window.findPrev = function () {
    if (!findMatches.length) return;
    findIdx = (findIdx - 1 + findMatches.length) % findMatches.length;
    showCurrent();
  };
  window.openFind = function () {
    hideMenus();
    var bar = $('findbar');
    bar.classList.add('show');
    var input = $('findinput');
    input.focus();
    input.select();
    if (input.value) doFind();
  };
  window.toggleFind = function () {
    if ($('findbar').classList.contains('show')) window.closeFind();
    else window.openFind();
  };
  window.closeFind = function () {
    var bar = $('findbar');
    if (!bar) return;
    bar.classList.remove('show');
    clearHits();
    findMatches = [];
    findIdx = -1;
    var c = $('findcount');
    if (c) c.textContent = '';
  };
  window.findKeyDown = function (e) {
    if (e.key === 'Enter') {
      if (e.shiftKey) window.findPrev(); else window.findNext();
      e.preventDefault();
    } else if (e.key === 'Escape') {
      window.closeFind();
      e.preventDefault();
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
    hideMenus();
    try { window.focus(); } catch (e) {}
    var sel = window.getSelection && window.getSelection();
    if (!sel) return;
    try { sel.removeAllRanges(); } catch (e) {}
    try { var r = document.createRange(); r.selectNodeContents(log); sel.addRange(r); } catch (e) {}
  };

  window.copyLogSelection = function () {
    hideMenus();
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
    titlebar: function () { hideMenus(); goCmd('toggle-titlebar'); },
    archive: function () { hideMenus(); goCmd('open-archive'); },
    legacy: function () { hideMenus(); goCmd('switch-to-legacy'); },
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
    if (inside(t, function (n) { return n.classList.contains('findbtn'); })) { window.toggleFind(); return; }
    if (inside(t, function (n) { return n.id === 'jumpBtn'; })) { window.jumpToBottom(); return; }
    if (inside(t, function (n) { return n.id === 'ctxmenu' || n.id === 'textctxmenu'; })) return;
    var id = t && t.id;
    if (id === 'findprev') window.findPrev();
    else if (id === 'findnext') window.findNext();
    else if (id === 'findclose') window.closeFind();
    hideMenus();
  });

  document.addEventListener('contextmenu', function (e) {
    e.preventDefault();
    try { window.__lastSelText = String(window.getSelection() || ''); } catch (err) { window.__lastSelText = ''; }
    $('ctxmenu').style.display = 'none';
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
  log.addEventListener('scroll', function () { gStick = atBottom(); updateJumpBtn(); });

  document.addEventListener('keydown', function (e) {
    if (e.target && e.target.id === 'findinput') return;
    if (e.ctrlKey && e.key === 'Tab') { goCmd(e.shiftKey ? 'prev-tab' : 'next-tab'); e.preventDefault(); return; }
    if ((e.ctrlKey || e.metaKey) && (e.key === 'f' || e.key === 'F')) { window.openFind(); e.preventDefault(); return; }
    if (e.key === 'Escape' && $('findbar').classList.contains('show')) { window.closeFind(); e.preventDefault(); return; }
    var arrows = { ArrowLeft: 28, ArrowRight: 29, ArrowUp: 30, ArrowDown: 31 };
    if (arrows[e.key] && !e.ctrlKey && !e.altKey && !e.metaKey) { goCmd('arrow-down:' + arrows[e.key]); e.preventDefault(); }
  });
  document.addEventListener('keyup', function (e) {
    if (e.target && e.target.id === 'findinput') return;
    var arrows = { ArrowLeft: 28, ArrowRight: 29, ArrowUp: 30, ArrowDown: 31 };
    if (arrows[e.key] && !e.ctrlKey && !e.altKey && !e.metaKey) goCmd('arrow-up:' + arrows[e.key]);
  });

  // ------------------------------------------------------------ start-up
  if (window.__strictGeneral === undefined) window.__strictGeneral = stored('chatlog.strictGeneral') === '1';
  if (window.__compactMode === undefined) window.__compactMode = stored('chatlog.compact') === '1';
  if (cfg.hasOpTab) window.ensureOperatorTab(cfg.opTabLabel || 'Operator');
  applyMarks();
  setFilter(activeFilter());
  scrollBottom();
  window.__pageReady = true;
})();

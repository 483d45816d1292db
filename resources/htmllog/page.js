// The chat log page. The host calls the functions on window; every text it passes is a
// plain string, and every text goes into the document as a text node or a property,
// never as markup, so nothing a chat line says can become an element or a script.
(function () {
  'use strict';
  var cfg = window.__cfg || {};
  var MAX_LINES = 600;
  var log = document.getElementById('log');
  var sections = {};
  var activeRid = '';
  var LINK = /https?:\/\/[^\s<>"'`]+/gi;

  function goCmd(cmd) { window.location.href = 'http://' + cfg.cmdHost + '/' + cmd; }
  window.goCmd = goCmd;

  function section(rid) {
    var s = sections[rid];
    if (!s) {
      s = document.createElement('div');
      s.className = 'room';
      s.setAttribute('data-rid', String(rid));
      s.hidden = Object.keys(sections).length > 0;
      log.appendChild(s);
      sections[rid] = s;
      if (!activeRid) activeRid = rid;
    }
    return s;
  }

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

  function clock(ts) {
    ts = String(ts || '');
    if (!ts || !cfg.time12h) return ts;
    var p = ts.split(':'), h = parseInt(p[0], 10);
    if (isNaN(h)) return ts;
    var suffix = h >= 12 ? ' PM' : ' AM';
    h = h % 12 || 12;
    p[0] = String(h);
    return p.join(':') + suffix;
  }

  function place(rid, line) {
    var s = section(rid);
    var follow = rid !== activeRid || log.scrollTop + log.clientHeight >= log.scrollHeight - 4;
    s.appendChild(line);
    while (s.childNodes.length > MAX_LINES) s.removeChild(s.firstChild);
    if (follow && rid === activeRid) log.scrollTop = log.scrollHeight;
  }

  function line(kind, ts) {
    var d = document.createElement('div');
    d.className = 'msg ' + String(kind || 'chat');
    if (ts) {
      d.setAttribute('data-ts', String(ts));
      d.appendChild(span('ts', clock(ts)));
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
    d.appendChild(span('head', '\u{1F442} ' + head + '  ' + clock(ts)));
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
    section(rid);
    activeRid = rid;
    for (var k in sections) sections[k].hidden = k !== rid;
    log.scrollTop = log.scrollHeight;
  };

  function setFilter(f) {
    var tabs = document.querySelectorAll('#tabs [data-filter]');
    for (var i = 0; i < tabs.length; i++) tabs[i].classList.toggle('active', tabs[i].getAttribute('data-filter') === f);
    log.className = 'filter-' + f;
  }

  window.applyRoomState = function (filter, strict, compact) {
    if (filter !== 'general' && filter !== 'whisper' && filter !== 'operator') filter = 'general';
    setFilter(filter);
    document.body.classList.toggle('strict', strict === '1');
    document.body.classList.toggle('compact', compact === '1');
  };

  window.ensureOperatorTab = function (label) {
    var t = document.querySelector('.tab[data-filter="operator"]');
    if (!t) {
      t = document.createElement('button');
      t.type = 'button';
      t.className = 'tab';
      t.setAttribute('data-filter', 'operator');
      document.getElementById('tabs').insertBefore(t, document.getElementById('clear'));
    }
    t.hidden = false;
    t.textContent = String(label);
    window.__hasOpTab = true;
  };

  window.setTheme = function (theme) {
    document.documentElement.setAttribute('data-theme', theme === 'dark' ? 'dark' : 'light');
  };

  document.getElementById('tabs').addEventListener('click', function (e) {
    var t = e.target;
    if (!t || !t.getAttribute) return;
    if (t.id === 'clear') {
      if (!activeRid) return;
      var s = sections[activeRid];
      while (s && s.firstChild) s.removeChild(s.firstChild);
      goCmd('clear-buf:' + activeRid);
      return;
    }
    var f = t.getAttribute('data-filter');
    if (!f) return;
    setFilter(f);
    goCmd('save-filter:' + f);
  });

  document.addEventListener('keydown', function (e) {
    if (e.ctrlKey && e.key === 'Tab') { goCmd(e.shiftKey ? 'prev-tab' : 'next-tab'); e.preventDefault(); }
  });

  if (cfg.hasOpTab) window.ensureOperatorTab(cfg.opTabLabel || 'Operator');
  else { var op = document.getElementById('optab'); if (op) op.parentNode.removeChild(op); }
  window.__pageReady = true;
})();

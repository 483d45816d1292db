/*
 * Builds the carousel page as one HTML text with its style and script inside, so showing it needs
 * no second file besides the media the cards name. Document puts the caller's parts between fixed
 * pieces, and the page then runs by itself: it draws the card at the current index, moves on by
 * buttons, dots and keys, and reports its events by navigation. The caller's data and the fixed
 * script meet in three global variables, CARDS, LABELS and SHOW_PILL, which must be declared
 * before the fixed script starts.
 */
#include "services/whatsnew/WhatsNewPage.h"

namespace WhatsNewPage {

namespace {
// One line of text: the document is emitted without line breaks.
constexpr const char* kStyle =
    "*{box-sizing:border-box}"
    "html,body{margin:0;padding:0;height:100%;font-family:system-ui,-apple-system,'Segoe UI',Ubuntu,Cantarell,sans-serif;"
    "background:#f0f2f5;color:#222}"
    "html[data-theme=dark],html[data-theme=dark] body{background:#0d1117;color:#c9d1d9}"
    ".wn-window{height:100%;display:flex;flex-direction:column;background:#fff}"
    "html[data-theme=dark] .wn-window{background:#161b22}"
    ".wn-header{padding:14px 18px 10px;display:flex;align-items:flex-start;justify-content:space-between;gap:12px;"
    "border-bottom:1px solid #e7e7e7}"
    "html[data-theme=dark] .wn-header{border-bottom-color:#30363d}"
    ".wn-titles{flex:1;min-width:0}"
    ".wn-title{font-size:18px;font-weight:600;line-height:1.2;margin:0}"
    ".wn-subtitle{font-size:13px;margin-top:2px;color:#666}"
    "html[data-theme=dark] .wn-subtitle{color:#8b949e}"
    ".wn-pill{display:inline-block;margin-top:6px;padding:2px 8px;border-radius:10px;font-size:11px;font-weight:500;"
    "background:#eef4fa;color:#0066cc}"
    "html[data-theme=dark] .wn-pill{background:#1f6feb33;color:#58a6ff}"
    ".wn-pill.full-launch{background:#fff4d6;color:#b8841b}"
    "html[data-theme=dark] .wn-pill.full-launch{background:#5e470033;color:#f0c674}"
    ".wn-theme-toggle{width:26px;height:26px;border:none;border-radius:6px;background:transparent;font-size:14px;"
    "display:flex;align-items:center;justify-content:center;cursor:pointer;color:#666}"
    ".wn-theme-toggle:hover{background:#eaeaea}"
    "html[data-theme=dark] .wn-theme-toggle{color:#8b949e}"
    "html[data-theme=dark] .wn-theme-toggle:hover{background:#21262d}"
    ".wn-body{flex:1;padding:22px 26px;overflow:auto}"
    ".wn-card-title{font-size:22px;font-weight:600;line-height:1.25;margin:0 0 12px}"
    ".wn-card-body{font-size:14px;line-height:1.55;margin:0 0 16px;color:#333}"
    "html[data-theme=dark] .wn-card-body{color:#c9d1d9}"
    ".wn-card-media{border-radius:8px;border:1px solid #e7e7e7;background:#fafafa;overflow:hidden}"
    "html[data-theme=dark] .wn-card-media{border-color:#30363d;background:#0d1117}"
    ".wn-card-media img,.wn-card-media video{display:block;width:100%;height:auto;max-height:280px;object-fit:contain}"
    ".wn-card-media video{background:#000}"
    ".wn-card-media img{background:transparent}"
    ".wn-card-caption{padding:8px 12px;font-size:12px;border-top:1px solid #e7e7e7;color:#666;background:#fafafa}"
    "html[data-theme=dark] .wn-card-caption{color:#8b949e;background:#161b22;border-top-color:#30363d}"
    ".wn-footer{padding:12px 18px;display:flex;align-items:center;justify-content:space-between;gap:12px;"
    "border-top:1px solid #e7e7e7}"
    "html[data-theme=dark] .wn-footer{border-top-color:#30363d}"
    ".wn-dots{display:flex;gap:6px;flex-wrap:wrap}"
    ".wn-dot{width:8px;height:8px;border-radius:50%;cursor:pointer;background:#d0d0d0;transition:background .15s}"
    ".wn-dot.active{background:#0066cc;transform:scale(1.15)}"
    "html[data-theme=dark] .wn-dot{background:#30363d}"
    "html[data-theme=dark] .wn-dot.active{background:#58a6ff}"
    ".wn-nav{display:flex;gap:8px}"
    ".wn-btn{padding:7px 14px;border:1px solid #d0d0d0;border-radius:6px;font-size:13px;font-weight:500;cursor:pointer;"
    "background:#fff;color:#333}"
    ".wn-btn:hover{background:#f5f5f5;border-color:#b0b0b0}"
    ".wn-btn:disabled{opacity:.35;cursor:default}"
    "html[data-theme=dark] .wn-btn{background:#21262d;color:#c9d1d9;border-color:#30363d}"
    "html[data-theme=dark] .wn-btn:hover{background:#30363d}"
    ".wn-btn.primary{background:#0066cc;border-color:#0066cc;color:#fff}"
    ".wn-btn.primary:hover{background:#0052a3;border-color:#0052a3}"
    "html[data-theme=dark] .wn-btn.primary{background:#1f6feb;border-color:#1f6feb;color:#fff}"
    ".wn-card{opacity:1;transform:none;transition:opacity .15s ease,transform .22s ease}"
    ".wn-card.exit-left{opacity:0;transform:translateX(-40px)}"
    ".wn-card.exit-right{opacity:0;transform:translateX(40px)}"
    ".wn-card.enter-from-right{opacity:0;transform:translateX(40px);transition:none}"
    ".wn-card.enter-from-left{opacity:0;transform:translateX(-40px);transition:none}";

// goTo is the one way to change the card. It starts the exit animation and, 200 ms later, sets the
// index, redraws and slides the card in; reading offsetWidth forces a layout, without which the
// entry would not animate. With three cards, Next twice reports "view" and "view", then
// "complete", and a third Next asks for card 3 and closes. A close before the last card was
// reached reports "dismissed" first. A single card is complete at once, and an empty list closes
// the page. Since no line breaks are emitted, a "//" comment added here would disable all code
// behind it.
constexpr const char* kScript =
    "var idx=0;var reached=false;"
    "function $(i){return document.getElementById(i);}"
    "function track(ev){try{var c=CARDS[idx]||{version:'',tier:''};"
    "var u='kchat:track?event='+encodeURIComponent(ev)+'&card='+(CARDS.length?idx:0)+'&total='+CARDS.length+"
    "'&version='+encodeURIComponent(c.version||'')+'&tier='+encodeURIComponent(c.tier||'');"
    "var f=document.createElement('iframe');f.style.display='none';f.src=u;document.body.appendChild(f);"
    "setTimeout(function(){try{f.parentNode.removeChild(f);}catch(e){}},250);}catch(e){}}"
    "function mediaKind(u){if(!u)return 'none';var l=String(u).toLowerCase();"
    "return /\\.(mp4|webm|mov)(\\?|$)/.test(l)?'video':'image';}"
    "function renderDots(){var d=$('wn-dots');d.innerHTML='';for(var k=0;k<CARDS.length;k++){"
    "(function(k){var e=document.createElement('div');e.className='wn-dot'+(k===idx?' active':'');"
    "e.onclick=function(){goTo(k);};d.appendChild(e);})(k);}}"
    "function renderCard(){var c=CARDS[idx];$('wn-card-title').textContent=c.title;$('wn-card-body').textContent=c.body;"
    "var p=$('wn-pill');if(SHOW_PILL){p.textContent='v'+c.version+(c.tier==='beta'?' Beta':'');"
    "p.className='wn-pill '+c.tier;p.style.display='';}else{p.style.display='none';}"
    "var m=$('wn-card-media'),mc=$('wn-card-media-content'),cap=$('wn-card-caption');"
    "if(c.media){m.style.display='';mc.innerHTML='';var el;if(mediaKind(c.media)==='video'){"
    "el=document.createElement('video');el.autoplay=true;el.loop=true;el.muted=true;el.setAttribute('playsinline','');}"
    "else{el=document.createElement('img');el.alt='';}el.src=c.media;mc.appendChild(el);"
    "if(c.mediaCaption){cap.textContent=c.mediaCaption;cap.style.display='';}else{cap.style.display='none';}}"
    "else{m.style.display='none';}}"
    "function updateButtons(){$('wn-prev').disabled=idx===0;"
    "$('wn-next').textContent=idx===CARDS.length-1?LABELS.gotIt:LABELS.next+' \\u2192';"
    "var ds=$('wn-dots').children;for(var k=0;k<ds.length;k++){if(k===idx)ds[k].classList.add('active');"
    "else ds[k].classList.remove('active');}}"
    "function goTo(n){if(n<0)return;if(n>=CARDS.length){closeWindow();return;}var fwd=n>idx;var card=$('wn-card');"
    "card.classList.add(fwd?'exit-left':'exit-right');setTimeout(function(){idx=n;renderCard();updateButtons();"
    "card.classList.remove('exit-left');card.classList.remove('exit-right');"
    "var cls=fwd?'enter-from-right':'enter-from-left';card.classList.add(cls);void card.offsetWidth;"
    "card.classList.remove(cls);track('view');if(idx===CARDS.length-1&&!reached){reached=true;track('complete');}},200);}"
    "function next(){goTo(idx+1);}function prev(){goTo(idx-1);}"
    "function closeWindow(){if(!reached){try{track('dismissed');}catch(e){}}window.location.href='kchat:close';}"
    "function toggleTheme(){var h=document.documentElement;"
    "h.setAttribute('data-theme',h.getAttribute('data-theme')==='dark'?'light':'dark');}"
    "document.addEventListener('keydown',function(e){if(e.key==='ArrowRight')next();"
    "else if(e.key==='ArrowLeft')prev();else if(e.key==='Escape')closeWindow();});"
    "if(!CARDS.length){closeWindow();}else{renderDots();renderCard();updateButtons();track('shown');"
    "if(CARDS.length===1){reached=true;track('complete');}}";
}  // namespace

// Nothing is escaped here: the parts go into the page as they come, so the caller must have
// escaped the heading, the subheading and the button texts for HTML, and the script's strings for
// JavaScript. The order of the pieces matters as well. The style stands in the head, and the
// scripts come after the elements because the fixed script looks those up by id as soon as it
// runs.
std::string Document(const Parts& p) {
  std::string html;
  // Only a first guess at the size that saves repeated copying; a longer page still fits.
  html.reserve(12000 + p.script.size());
  // The theme lands in the data-theme attribute that the dark rules of the style sheet select on.
  // The page's own button switches the same attribute, so that change lasts as long as the page
  // and is not stored by it.
  html += "<!DOCTYPE html><html lang=\"en\" data-theme=\"" + p.theme +
          "\"><head><meta charset=\"UTF-8\"><title>What's New</title><style>";
  html += kStyle;
  html += "</style></head><body><div class=\"wn-window\"><div class=\"wn-header\"><div class=\"wn-titles\">"
          "<h1 class=\"wn-title\">" + p.heading + "</h1>";
  // Left out whole when empty, so no blank line with its margin remains under the heading.
  if (!p.subheading.empty()) html += "<div class=\"wn-subtitle\">" + p.subheading + "</div>";
  // The card's elements start empty and the media box hidden, and renderCard fills them through
  // the ids, which must therefore match those in the script. It sets titles, bodies and captions
  // with textContent, so markup in a feed's text shows as plain characters. The text of the Next
  // button is a placeholder too: updateButtons replaces it with the label and an arrow, or with
  // the "got it" label on the last card.
  html += "<span class=\"wn-pill\" id=\"wn-pill\"></span></div>"
          "<button class=\"wn-theme-toggle\" onclick=\"toggleTheme()\" title=\"Toggle light/dark\">&#9728;</button></div>"
          "<div class=\"wn-body\"><div class=\"wn-card\" id=\"wn-card\"><h2 class=\"wn-card-title\" id=\"wn-card-title\"></h2>"
          "<p class=\"wn-card-body\" id=\"wn-card-body\"></p>"
          "<div class=\"wn-card-media\" id=\"wn-card-media\" style=\"display:none\"><div id=\"wn-card-media-content\"></div>"
          "<div class=\"wn-card-caption\" id=\"wn-card-caption\" style=\"display:none\"></div></div></div></div>"
          "<div class=\"wn-footer\"><div class=\"wn-dots\" id=\"wn-dots\"></div><div class=\"wn-nav\">"
          "<button class=\"wn-btn\" id=\"wn-prev\" onclick=\"prev()\">&#8592; " + p.previous + "</button>"
          "<button class=\"wn-btn primary\" id=\"wn-next\" onclick=\"next()\">" + p.next + " &#8594;</button>"
          "</div></div></div><script>";
  html += p.script;
  html += kScript;
  html += "</script></body></html>";
  return html;
}

}  // namespace WhatsNewPage

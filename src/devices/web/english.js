// The English reading aid on the page: a panel under the canvas (a polite
// live region while shown) and the "English" toggle that shows it,
// remembered like mute. The web device
// hands over the English of every screen it shows (Module.page.english);
// the panel is marked lang="en", so that screen readers read it as English,
// while the live region beside the canvas goes on reading the game in
// Russian. Loaded after page.js, which makes Module.page.
"use strict";

(function () {
  const SETTING = "bulls-cows-english";
  const panel = document.getElementById("english");
  const toggle = document.getElementById("english-toggle");

  function remembered() {
    try {
      return window.localStorage.getItem(SETTING) === "1";
    } catch (e) {
      return false;
    }
  }

  const game = document.getElementById("game");

  // The game element's description (while it has one: it is read at load)
  // has the English help beside the Russian when the panel is on.
  function describeGame(on) {
    if (game.hasAttribute("aria-describedby")) game.setAttribute("aria-describedby", on ? "help help-english" : "help");
  }

  function setShown(on) {
    panel.hidden = !on;
    toggle.setAttribute("aria-pressed", String(on));
    describeGame(on);
    // The panel takes room: the page lays the picture out again.
    window.dispatchEvent(new Event("resize"));
    try {
      window.localStorage.setItem(SETTING, on ? "1" : "0");
    } catch (e) {
      // storage refused (a private window): the setting lasts for this page only
    }
  }

  window.Module.page.english = (text) => {
    panel.textContent = text;
  };

  // By mouse, touch or keyboard, the keys go back to the game.
  toggle.addEventListener("click", () => {
    setShown(panel.hidden);
    window.Module.page.focusGame();
  });
  setShown(remembered());
})();

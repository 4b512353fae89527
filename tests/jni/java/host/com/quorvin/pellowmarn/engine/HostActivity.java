package com.quorvin.pellowmarn.engine;

import com.quorvin.pellowmarn.jnitest.HostCalls;

/** The engine's host activity, as the test's host: every call is recorded. */
public final class HostActivity {
  private HostActivity() {}

  public static void showInterstitialAd() {
    HostCalls.record("showInterstitialAd");
  }

  public static void showMessageBox(String title, String text) {
    HostCalls.record("messageBox " + title + "|" + text);
  }
}

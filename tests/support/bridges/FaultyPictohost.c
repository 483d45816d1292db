/* A WebP bridge whose animation decoder fails at one step (FAIL_OPTIONS_INIT or
   FAIL_GET_INFO) and is libwebp's own otherwise: a lookup on the bridge finds the bridge's
   own function before those of the libraries it links. */
#include <webp/demux.h>

#ifdef FAIL_OPTIONS_INIT
int WebPAnimDecoderOptionsInitInternal(WebPAnimDecoderOptions* options, int abi) {
  (void)options;
  (void)abi;
  return 0;
}
#endif

#ifdef FAIL_GET_INFO
int WebPAnimDecoderGetInfo(const WebPAnimDecoder* dec, WebPAnimInfo* info) {
  (void)dec;
  (void)info;
  return 0;
}
#endif

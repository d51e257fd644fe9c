#include "foundation/tween/SequenceObservableExtensions.h"

#include "engine/rx/Sources.h"

Engine::Observable<Engine::SequenceRef> SequenceObservableExtensions::PlayAsObservable(Engine::SequenceRef sequence) {
    using Engine::SequenceRef;
    return Engine::Rx::Create<SequenceRef>([sequence](Engine::ObserverPtr<SequenceRef> observer) {
        Engine::Sequence* seq = sequence.Get();
        // A sequence that is already gone never completes, so the stream never sends.
        if (!seq) return Engine::Disposable();
        // The sequence holds the observer until it ends, also when a later subscription takes over the
        // completion callback: only an explicit end of this subscription may kill the sequence.
        seq->KeepAlive(observer);
        seq->OnComplete([observer, sequence] {
            observer->OnNext(sequence);
            observer->OnCompleted();
        });
        seq->Play();
        return Engine::Disposable::Create([sequence] {
            if (Engine::Sequence* s = sequence.Get()) s->Kill();
        });
    });
}
